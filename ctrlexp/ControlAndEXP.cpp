/*
 * Builds a scrolled page of combo boxes, toggles and value boxes that show and edit the
 * control-assignment and expression-target settings held in record(). CurrentSettings fills each
 * widget from record() when it is built, without sending notifications, and forwards user changes
 * to edits. For a chosen module it fills the algorithm and parameter lists from the catalogue and
 * sets the min and max boxes through a BoxSetup. Changes reported by the engine arrive through
 * updateExpViewDataListener and are posted to the scheduler; only the widgets for the changed
 * field are then refreshed. ControlAndEXP hosts the page in a viewport sized to the scaled design
 * size.
 */
#include "ctrlexp/ControlAndEXP.h"

#include "constants/ConstVar.h"
#include "device/reports/PatchReports.h"
#include "widgets/ContentFrame.h"
#include "widgets/PictureLoader.h"
#include "widgets/ScaledRect.h"

using namespace CtrlExpRules;
using R = PatchRecord;

// Every widget takes its starting state from record() with dontSendNotification, so building the
// page sends no edits.
CurrentSettings::CurrentSettings (CtrlExpServices s) : services (s), edits (s.engine, s.presets), engine (&s.engine)
{
    // The picture name passes through TRANS, so the language file chooses the background.
    panelImage.setImage (loadPicture ("Background/" + TRANS ("ctrl_bg_noctrl_en.png")));
    addAndMakeVisible (panelImage);

    const auto switches = switchItems();
    for (int i = 0; i < numAssigns; ++i)
    {
        auto& combo = assigns[(size_t)i].switchCombo;
        // Stored values and combo item ids are converted with idOfStored one way and storedOfId
        // the other.
        combo = makeCombo (switches);
        combo->setSelectedId (idOfStored (record().get (R::controlAssignSwitch.at (i))), juce::dontSendNotification);
        // Only user changes reach edits, because the selection above was made without
        // notification.
        combo->onChange = [this, i]
        { edits.setAssignSwitch (i, storedOfId (assigns[(size_t)i].switchCombo->getSelectedId())); };
    }

    for (int p = 0; p < numToggles; ++p)
    {
        auto toggle = std::make_unique<juce::ToggleButton> (toggleText (record(), p));
        addAndMakeVisible (*toggle);
        toggle->setToggleState (record().get (R::ctrlSwitchTargets.at (p)) != 0, juce::dontSendNotification);
        toggle->setLookAndFeel (&toggleLook);
        // The new toggle state is sent to edits for target p.
        toggle->onClick = [this, p] { edits.setSwitchTarget (p, toggles[(size_t)p]->getToggleState()); };
        toggles[(size_t)p] = std::move (toggle);
    }

    for (int i = 0; i < numAssigns; ++i)
        buildAssign (i);
    for (int j = 0; j < numTargets; ++j)
        buildTarget (j);

    // Listening starts only after every widget exists, because applyDeviceAssignChange uses them
    // without checking.
    if (auto* e = engine.get())
        e->addListener (this);
}

CurrentSettings::~CurrentSettings()
{
    // Releases every widget in the destructor body, while comboLook, toggleLook and valueBoxLook,
    // which the widgets point to, are still alive.
    for (auto& a : assigns)
        a = {};
    for (auto& t : toggles)
        t = nullptr;
    for (auto& t : targets)
        t = {};
    // The listener is removed only when engine.get() still yields an engine.
    if (auto* e = engine.get())
        e->removeListener (this);
}

std::unique_ptr<juce::ComboBox> CurrentSettings::makeCombo (const juce::StringArray& items)
{
    auto combo = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*combo);
    // Items get ids 1, 2, 3 and so on, so an id of 0 means nothing is selected.
    combo->addItemList (items, 1);
    combo->setLookAndFeel (&comboLook);
    return combo;
}

std::unique_ptr<juce::ComboBox> CurrentSettings::makeListCombo()
{
    auto combo = std::make_unique<juce::ComboBox>();
    // List combos start empty and show "-" until the algorithm and parameter lists are filled.
    combo->setTextWhenNothingSelected ("-");
    combo->setTextWhenNoChoicesAvailable ("-");
    addAndMakeVisible (*combo);
    combo->setLookAndFeel (&comboLook);
    return combo;
}

void CurrentSettings::buildAssign (int i)
{
    auto& a = assigns[(size_t)i];
    a.moduleCombo = makeCombo ({});
    // Items are added first and then enabled or disabled in a second pass, each keyed by id k + 1.
    const auto items = assignModuleItems (record());
    for (size_t k = 0; k < items.size(); ++k)
        a.moduleCombo->addItem (items[k].text, (int)k + 1);
    for (size_t k = 0; k < items.size(); ++k)
        a.moduleCombo->setItemEnabled ((int)k + 1, items[k].enabled);
    const int stored = record().get (R::controlAssignModule.at (i));
    a.moduleCombo->setSelectedId (idOfStored (stored), juce::dontSendNotification);
    a.moduleCombo->onChange = [this, i] { onAssignModuleChanged (i); };

    a.algorithmCombo = makeListCombo();
    a.paramCombo = makeListCombo();
    a.paramCombo->onChange = [this, i]
    {
        auto& assign = assigns[(size_t)i];
        // Item ids are widget indices plus one. An empty selection gives k = -1, and any k outside
        // widgets sends nothing.
        const int k = assign.paramCombo->getSelectedId() - 1;
        if (k >= 0 && k < (int)assign.widgets.size())
            edits.setAssignParam (i, assign.widgets[(size_t)k]->paramId);
    };

    // The lists are filled only when isPositionId accepts the stored module's item id; otherwise
    // they stay at "-".
    if (isPositionId (idOfStored (stored)))
        fillControlAssignParams (record().get (R::controlAssignModuleType.at (i)),
                                 record().get (R::controlAssignAlgorithm.at (i)),
                                 record().get (R::controlAssignParam.at (i)), i);
}

void CurrentSettings::buildTarget (int j)
{
    auto& t = targets[(size_t)j];
    t.moduleCombo = makeCombo ({});
    const auto items = targetModuleItems (record());
    for (size_t k = 0; k < items.size(); ++k)
        t.moduleCombo->addItem (items[k].text, (int)k + 1);
    for (size_t k = 0; k < items.size(); ++k)
        t.moduleCombo->setItemEnabled ((int)k + 1, items[k].enabled);
    const int stored = record().get (R::ctrlExpTargetModule.at (j));
    t.moduleCombo->setSelectedId (idOfStored (stored), juce::dontSendNotification);
    t.moduleCombo->onChange = [this, j] { onTargetModuleChanged (j); };

    t.algorithmCombo = makeListCombo();
    t.paramCombo = makeListCombo();
    // Target parameter changes go through comboBoxChanged, which also resets the range boxes.
    t.paramCombo->addListener (this);

    auto& clock = services.engine.getManager().getScheduler();
    t.minBox = std::make_unique<CustomTextEditor> (clock);
    t.maxBox = std::make_unique<CustomTextEditor> (clock);
    for (auto* box : {t.minBox.get(), t.maxBox.get()})
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&valueBoxLook);
    }
    t.minBox->setOnValueChanged ([this, j] (double v) { edits.setTargetMin (j, v); });
    t.maxBox->setOnValueChanged ([this, j] (double v) { edits.setTargetMax (j, v); });

    // The curve items are keys; the language file gives the short words that fit the box.
    juce::StringArray curves;
    for (const auto& key : curveItems())
        curves.add (TRANS (key));
    t.curveCombo = makeCombo (curves);
    t.curveCombo->setSelectedId (curveIdOf (record().getFloat (R::ctrlExpTargetCurve.at (j))),
                                 juce::dontSendNotification);
    t.curveCombo->onChange = [this, j]
    {
        const int id = targets[(size_t)j].curveCombo->getSelectedId();
        // Curve ids start at 1, and id - 1 is the index into curveItems; an id of 0 (nothing
        // selected) is ignored.
        if (id >= 1)
            edits.setTargetCurve (j, id - 1);
    };

    if (isPositionId (idOfStored (stored)))
        fillCtrlExpTargetParams (record().get (R::ctrlExpTargetModuleType.at (j)),
                                 record().get (R::ctrlExpTargetAlgorithm.at (j)),
                                 record().get (R::ctrlExpTargetParam.at (j)), j, t.moduleCombo->getSelectedId());
    // With an empty parameter list getSelectedId is 0, so setupRangeBoxes receives an item of -1.
    setupRangeBoxes (t.paramCombo->getSelectedId() - 1, j);

    // The stored range, over the parameter's own.
    for (auto* box : {t.minBox.get(), t.maxBox.get()})
    {
        box->setDashMode (false);
        const auto field = box == t.minBox.get() ? R::ctrlExpTargetMin : R::ctrlExpTargetMax;
        const double value = record().getFloat (field.at (j));
        // A stored module of -1 shows both boxes as dashes and ignores the stored value.
        if (stored == -1)
        {
            box->setDashMode (true);
            box->setValue (-1);
            continue;
        }
        // When fixedRangeOf gives a range for the stored module, it replaces the bounds that
        // setupRangeBoxes set, before the stored value is shown.
        if (const auto range = fixedRangeOf (stored))
        {
            box->setMinimum (range->getStart());
            box->setMaximum (range->getEnd());
        }
        box->setValue (value);
    }
}

//==============================================================================
void CurrentSettings::fillControlAssignParams (int moduleType, int algorithmCode, int currentParam, int index)
{
    // An index outside the assign rows does nothing.
    if (index < 0 || index >= numAssigns)
        return;
    auto& a = assigns[(size_t)index];
    const auto choice = findAlgorithm (services.catalogue, moduleType, algorithmCode);
    // With no algorithm found the widget list empties, so the parameter list ends cleared.
    a.widgets = choice.algorithm != nullptr ? collectParamWidgets (*choice.algorithm) : Widgets();

    a.algorithmCombo->clear (juce::dontSendNotification);
    if (choice.algorithm != nullptr)
    {
        // The algorithm combo holds at most one item, the found algorithm, selected as id 1.
        a.algorithmCombo->addItem (algorithmText (choice, services.irs), 1);
        a.algorithmCombo->setSelectedId (1, juce::dontSendNotification);
    }
    a.paramCombo->clear (juce::dontSendNotification);
    if (a.widgets.empty())
        return;
    for (size_t k = 0; k < a.widgets.size(); ++k)
        a.paramCombo->addItem (a.widgets[k]->name, (int)k + 1);
    // A negative result from lastWithParam is raised to 0, so an unmatched parameter selects the
    // first item, id 1.
    a.paramCombo->setSelectedId (juce::jmax (0, lastWithParam (a.widgets, currentParam)) + 1,
                                 juce::dontSendNotification);
}

void CurrentSettings::fillCtrlExpTargetParams (int moduleType, int algorithmCode, int currentParam, int index,
                                               int choiceId)
{
    if (index < 0 || index >= numTargets)
        return;
    auto& t = targets[(size_t)index];
    // Dash mode is cleared before refilling; applyBoxes may set it again.
    t.minBox->setDashMode (false);
    t.maxBox->setDashMode (false);
    const auto choice = findAlgorithm (services.catalogue, moduleType, algorithmCode);
    t.widgets = choice.algorithm != nullptr ? collectParamWidgets (*choice.algorithm) : Widgets();
    const auto text = algorithmText (choice, services.irs);

    t.algorithmCombo->clear (juce::dontSendNotification);
    if (choice.algorithm != nullptr)
    {
        t.algorithmCombo->addItem (text, 1);
        t.algorithmCombo->setSelectedId (1, juce::dontSendNotification);
    }
    t.paramCombo->clear (juce::dontSendNotification);
    // With no parameters, the boxes are set from the module choice alone.
    if (t.widgets.empty())
        return applyBoxes (t, setupForChoice (choiceId));

    for (size_t k = 0; k < t.widgets.size(); ++k)
        t.paramCombo->addItem (t.widgets[k]->name, (int)k + 1);
    const int item = juce::jmax (0, lastWithParam (t.widgets, currentParam));
    t.paramCombo->setSelectedId (item + 1, juce::dontSendNotification);
    // The chosen item is passed on, so the range follows the parameter shown.
    applyBoxes (t, setupForBuild (record(), moduleType, text, t.widgets, item, choiceId));
}

void CurrentSettings::setupRangeBoxes (int item, int j)
{
    if (j < 0 || j >= numTargets)
        return;
    auto& t = targets[(size_t)j];
    // When setupForChosen gives nothing, the boxes are left as they are.
    if (const auto setup = setupForChosen (record(), item, t.widgets, t.moduleCombo->getText(),
                                           t.algorithmCombo->getText(), storedOfId (t.moduleCombo->getSelectedId())))
        applyBoxes (t, *setup);
}

void CurrentSettings::applyBoxes (Target& t, const BoxSetup& setup)
{
    // keep leaves both boxes untouched. dash shows both as dashes with value -1. Otherwise the
    // step, value code and bounds are set before each box's value.
    if (setup.kind == BoxSetup::Kind::keep)
        return;
    for (auto* box : {t.minBox.get(), t.maxBox.get()})
    {
        if (setup.kind == BoxSetup::Kind::dash)
        {
            box->setDashMode (true);
            box->setValue (-1);
            continue;
        }
        box->setStep (setup.step);
        box->setValueCode (setup.valueCode);
        box->setMinimum (setup.minimum);
        box->setMaximum (setup.maximum);
        box->setValue (box == t.minBox.get() ? setup.minValue : setup.maxValue);
    }
}

//==============================================================================
void CurrentSettings::onAssignModuleChanged (int i)
{
    auto& a = assigns[(size_t)i];
    const int id = a.moduleCombo->getSelectedId();
    // setAssignModule stores the choice and returns the module it resolves. Without a module, or
    // for an id isPositionId rejects, both lists are cleared.
    const auto module = edits.setAssignModule (i, storedOfId (id));
    if (!isPositionId (id) || !module)
    {
        a.algorithmCombo->clear (juce::dontSendNotification);
        a.paramCombo->clear (juce::dontSendNotification);
        return;
    }
    // A newly chosen module starts from parameter 0.
    fillControlAssignParams (module->type, module->algorithm, 0, i);
}

void CurrentSettings::onTargetModuleChanged (int j)
{
    auto& t = targets[(size_t)j];
    const int id = t.moduleCombo->getSelectedId();
    const auto module = edits.setTargetModule (j, storedOfId (id));
    // Both branches refill the row, so the range boxes follow the new choice id even when no
    // module is found; -1 is passed for type and algorithm then.
    if (isPositionId (id) && module)
        fillCtrlExpTargetParams (module->type, module->algorithm, 0, j, id);
    else
        fillCtrlExpTargetParams (-1, -1, 0, j, id);
}

void CurrentSettings::comboBoxChanged (juce::ComboBox* combo)
{
    // Only the target parameter combos are registered with this listener; the loop finds which
    // target sent the change.
    for (int j = 0; j < numTargets; ++j)
    {
        auto& t = targets[(size_t)j];
        if (t.paramCombo.get() != combo)
            continue;
        const int k = combo->getSelectedId() - 1;
        // No selection, or an id beyond the widget list, sends nothing.
        if (k < 0 || k >= (int)t.widgets.size())
            return;
        edits.setTargetParam (j, t.widgets[(size_t)k]->paramId);
        setupRangeBoxes (k, j);
        return;
    }
}

//==============================================================================
void CurrentSettings::updateExpViewDataListener (int code, short index)
{
    // The change is applied later through the scheduler, and SafePointer skips it when the page
    // has been deleted by then.
    juce::Component::SafePointer<CurrentSettings> page (this);
    services.engine.getManager().getScheduler().post (
        [page, code, index]
        {
            if (page != nullptr)
                page->applyDeviceAssignChange (code, index);
        });
}

void CurrentSettings::showStoredParam (juce::ComboBox& combo, const Widgets& widgets, int paramId)
{
    // Unlike the fill methods, a negative lastWithParam result is not raised, so the id matches no
    // item.
    combo.setSelectedId (lastWithParam (widgets, paramId) + 1, juce::dontSendNotification);
}

void CurrentSettings::applyDeviceAssignChange (int code, int index)
{
    using F = PatchReports::CtrlExpField;
    // Codes that map to no control or expression field are ignored.
    const auto field = PatchReports::ctrlExpFieldOf (code);
    if (!field)
        return;
    if (*field == F::switchTargets)
    {
        // The switch-target field covers every toggle, so each one is reread.
        for (int k = 0; k < numToggles; ++k)
            toggles[(size_t)k]->setToggleState (record().get (R::ctrlSwitchTargets.at (k)) != 0,
                                                juce::dontSendNotification);
        return;
    }
    const bool isAssign = *field == F::assignModule || *field == F::assignParam || *field == F::assignSwitch;
    // The index is checked against the row count of its kind: assign fields against numAssigns,
    // target fields against numTargets.
    if (index < 0 || index >= (isAssign ? numAssigns : numTargets))
        return;

    if (isAssign)
    {
        auto& a = assigns[(size_t)index];
        if (*field == F::assignSwitch)
            a.switchCombo->setSelectedId (idOfStored (record().get (R::controlAssignSwitch.at (index))),
                                          juce::dontSendNotification);
        else if (*field == F::assignParam)
            showStoredParam (*a.paramCombo, a.widgets, record().get (R::controlAssignParam.at (index)));
        else
        {
            a.moduleCombo->setSelectedId (idOfStored (record().get (R::controlAssignModule.at (index))),
                                          juce::dontSendNotification);
            const int s = a.moduleCombo->getSelectedId();
            // The module is looked up with moduleAt from record(), not through edits, so
            // refreshing the view sends no edit.
            const auto module = isPositionId (s) ? moduleAt (record(), storedOfId (s)) : std::nullopt;
            if (module)
                fillControlAssignParams (module->type, module->algorithm,
                                         record().get (R::controlAssignParam.at (index)), index);
            else
            {
                a.algorithmCombo->clear (juce::dontSendNotification);
                a.paramCombo->clear (juce::dontSendNotification);
            }
        }
        return;
    }

    auto& t = targets[(size_t)index];
    switch (*field)
    {
    case F::targetModule:
    {
        t.moduleCombo->setSelectedId (idOfStored (record().get (R::ctrlExpTargetModule.at (index))),
                                      juce::dontSendNotification);
        const int s = t.moduleCombo->getSelectedId();
        const auto module = isPositionId (s) ? moduleAt (record(), storedOfId (s)) : std::nullopt;
        // Unlike a user's module change, the stored parameter stays selected instead of 0.
        fillCtrlExpTargetParams (module ? module->type : -1, module ? module->algorithm : -1,
                                 record().get (R::ctrlExpTargetParam.at (index)), index, s);
        break;
    }
    case F::targetParam:
        showStoredParam (*t.paramCombo, t.widgets, record().get (R::ctrlExpTargetParam.at (index)));
        break;
    case F::targetMin:
        // Min and max are shown straight from the record, with no new bounds computed.
        t.minBox->setValue (record().getFloat (R::ctrlExpTargetMin.at (index)));
        break;
    case F::targetMax:
        t.maxBox->setValue (record().getFloat (R::ctrlExpTargetMax.at (index)));
        break;
    case F::targetCurve:
        t.curveCombo->setSelectedId (curveIdOf (record().getFloat (R::ctrlExpTargetCurve.at (index))),
                                     juce::dontSendNotification);
        break;
    default:
        break;
    }
}

//==============================================================================
void CurrentSettings::resized()
{
    // Positions and sizes are in design units, converted by scaledRect.
    panelImage.setBounds (scaledRect (20, 27, 525, 166));
    const int switchX[] = {100, 275, 450};
    const int assignX[] = {111, 296, 479};
    for (int i = 0; i < numAssigns; ++i)
    {
        auto& a = assigns[(size_t)i];
        a.switchCombo->setBounds (scaledRect (switchX[i], 70, 75, 22));
        a.moduleCombo->setBounds (scaledRect (assignX[i], 283, 78, 22));
        a.algorithmCombo->setBounds (scaledRect (assignX[i], 308, 78, 22));
        a.paramCombo->setBounds (scaledRect (assignX[i], 332, 78, 22));
    }
    const int toggleX[] = {85, 158, 230, 302, 375, 447};
    for (int p = 0; p < numToggles; ++p)
        toggles[(size_t)p]->setBounds (scaledRect (toggleX[p % 6], p < 6 ? 140 : 161, 80, 18));
    for (int j = 0; j < numTargets; ++j)
    {
        auto& t = targets[(size_t)j];
        // Targets form a 2×2 grid: even j at left 132 and right 323, odd j at 533 and 722; j 0 and
        // 1 at top 447, the others at 579. For example, j 3 puts its module combo at (533, 579)
        // and its curve combo at (722, 634).
        const int left = j % 2 == 0 ? 132 : 533, right = j % 2 == 0 ? 323 : 722;
        const int top = j < 2 ? 447 : 579;
        t.moduleCombo->setBounds (scaledRect (left, top, 80, 22));
        t.algorithmCombo->setBounds (scaledRect (left, top + 28, 80, 22));
        t.paramCombo->setBounds (scaledRect (left, top + 55, 80, 22));
        t.minBox->setBounds (scaledRect (right, top, 80, 22));
        t.maxBox->setBounds (scaledRect (right, top + 28, 80, 22));
        t.curveCombo->setBounds (scaledRect (right, top + 55, 80, 22));
    }
}

void CurrentSettings::paint (juce::Graphics& g)
{
    // Loaded on every paint; a missing picture leaves the area unpainted.
    const auto image = loadPicture ("Background/" + TRANS ("ctrl_bg"));
    if (!image.isValid())
        return;
    const float width = scaledf (designWidth);
    // Drawn at the scaled design width, with the height kept in the picture's proportion and both
    // cut to whole pixels: a 1000×500 picture at width 800 draws 800×400.
    g.drawImage (image, {0.0f, 0.0f, (float)(int)width, (float)(int)(image.getHeight() * width / image.getWidth())});
}

//==============================================================================
ControlAndEXP::ControlAndEXP (CtrlExpServices services)
{
    // Passing true makes the viewport own the page and delete it.
    currentSettings = new CurrentSettings (services);
    viewport.setViewedComponent (currentSettings, true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (viewport);
}

ControlAndEXP::~ControlAndEXP() = default;

void ControlAndEXP::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff181817));
    drawContentFrame (g, *this);
}

void ControlAndEXP::resized()
{
    // Leaves 10 pixels above and below for the frame.
    viewport.setBounds (0, 10, getWidth(), getHeight() - 20);
    // The page keeps its full scaled design size, and the viewport scrolls over it.
    currentSettings->setBounds (0, 0, scaled (CurrentSettings::designWidth), scaled (CurrentSettings::designHeight));
}
