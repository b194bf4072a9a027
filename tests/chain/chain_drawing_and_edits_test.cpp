// The chain view's rules without a window: where its parts sit, the chain
// lines, what each cell shows and what every slot edit writes and sends,
// with records the unit could send to hurt it among them.
#include "chain/model/ChainCells.h"
#include "chain/model/ChainGeometry.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/ChainLines.h"
#include "chain/model/PacedRequests.h"
#include "chain/model/SlotEdits.h"
#include "device/protocol/CommandCodes.h"
#include "device/reports/PatchReports.h"
#include "device/reports/UnitEventReports.h"
#include "device/stores/ZDIRManager.h"
#include "device/transport/Scheduler.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"
#include "support/RequestText.h"
#include "support/TestSupport.h"

namespace
{
using ChainGeometry::Box;
using ChainLines::Segment;

using testsupport::describe;

// Modules in chain order, module m with type t = m % 16 where asked.
PatchRecord chainInOrder()
{
    // Builds the identity chain: position p holds module p, and every module starts with type -1
    // and algorithm code -1. The tests then fill single modules with putModule, so a module index
    // and its position coincide unless a test overwrites the order.
    PatchRecord patch;
    for (int p = 0; p < 12; ++p)
    {
        patch.set (PatchRecord::chainOrder.at (p), p);
        patch.set (PatchRecord::moduleType.at (p), -1);
        patch.set (PatchRecord::algorithmCode.at (p), -1);
    }
    return patch;
}

// Writes by module index, not by position: type, algorithm code and the on flag as 1 or 0. A
// module is on unless the caller passes false.
void putModule (PatchRecord& patch, int m, int type, int code, bool on = true)
{
    patch.set (PatchRecord::moduleType.at (m), type);
    patch.set (PatchRecord::algorithmCode.at (m), code);
    patch.set (PatchRecord::moduleOn.at (m), on ? 1 : 0);
}

// Builds an effect category named "DRV" with one algorithm per listed state, and codes counting up
// from 0x40001. Category ({50, 40, 30}) gives codes 0x40001, 0x40002 and 0x40003, named "Algo 1"
// to "Algo 3" from the code's low byte, with states 50, 40 and 30.
struct Category
{
    explicit Category (std::initializer_list<int> states, int index = 4)
    {
        model.name = "DRV";
        model.index = index;
        int code = 0x40001;
        for (int s : states)
        {
            auto* a = model.algorithms.add (new AlgorithmModel());
            a->name = "Algo " + juce::String (code & 0xff);
            a->code = code++;
            a->state = s;
        }
    }
    EffectModel model;
};
} // namespace

TEST (ChainGeometry, PartsSitOnTheirNodePositions)
{
    const ChainGeometry::Sizes one (1.0f);
    const int width = 750;
    // At width 750 and scale 1 the expected line coordinates below are 60 plus a multiple of this
    // step. Node 1 is at 138.75, node 3 at 296.25 and node 8 at 690.
    EXPECT_DOUBLE_EQ (ChainGeometry::nodeStep (width, one), 78.75);
    // A cell's centre lies between node positions k + 1 and k + 2.
    EXPECT_EQ (ChainGeometry::cellBounds (0, false, width, one), (Box{155, 10, 45, 61}));
    // Cell 5 sits 394 pixels right of cell 0, the whole-pixel result of 5 × 78.75 = 393.75.
    EXPECT_EQ (ChainGeometry::cellBounds (5, false, width, one), (Box{549, 10, 45, 61}));
    // Position 6, the first of chain B, takes cell 0's column and drops to the lower row at y 100.
    EXPECT_EQ (ChainGeometry::cellBounds (6, true, width, one), (Box{155, 100, 45, 61}));
    EXPECT_EQ (ChainGeometry::nodeButtonBounds (0, width, one), (Box{128, 25, 20, 20}));
    EXPECT_EQ (ChainGeometry::nodeButtonBounds (6, width, one), (Box{601, 25, 20, 20}));
    // Indices 7 and 8 give 120×80 boxes at the view's left and right edges. Indices 0 to 6 give
    // 20-pixel squares.
    EXPECT_EQ (ChainGeometry::nodeButtonBounds (7, width, one), (Box{0, 92, 120, 80}));
    EXPECT_EQ (ChainGeometry::nodeButtonBounds (8, width, one), (Box{633, 92, 120, 80}));

    using Mode = ChainGeometry::RoutingDisplay;
    // One expectation per routing block and display mode. A nullopt means that block has no bounds
    // in that mode: inputFull places only blocks 0 and 2, and outputFull only blocks 1 and 3.
    struct Row
    {
        int block;
        Mode mode;
        std::optional<Box> bounds;
    };
    const Row rows[] = {
        {0, Mode::inputFull, Box{0, 2, 130, 80}},     {2, Mode::inputFull, Box{0, 92, 130, 80}},
        {1, Mode::inputFull, std::nullopt},           {1, Mode::outputFull, Box{620, 2, 130, 80}},
        {3, Mode::outputFull, Box{620, 92, 130, 80}}, {0, Mode::outputFull, std::nullopt},
        {0, Mode::collapsed, Box{0, 17, 130, 38}},    {3, Mode::collapsed, Box{620, 107, 130, 38}},
        {1, Mode::collapsed, Box{620, 17, 130, 38}},
    };
    // On a mismatch the block and the mode's integer value are streamed, so the failing row can be
    // found in the table.
    for (const auto& row : rows)
        EXPECT_EQ (ChainGeometry::routingBlockBounds (row.block, row.mode, width, one), row.bounds)
            << row.block << " " << (int)row.mode;

    EXPECT_EQ (ChainGeometry::meterBounds (3, width, one), (Box{608, 186, 97, 9}));
    EXPECT_EQ (ChainGeometry::labelBounds (3, width, one), (Box{695, 170, 50, 30}));

    // Sizes are cut to whole pixels before they are combined.
    const ChainGeometry::Sizes big (1.2f);
    EXPECT_EQ (big.c20, 24);
    EXPECT_EQ (big.c25, 30);
    // At scale 1.2 the node button uses the already-cut c20 of 24 for both sides.
    EXPECT_EQ (ChainGeometry::nodeButtonBounds (0, 900, big), (Box{154, 30, 24, 24}));
}

TEST (ChainLines, SegmentsFollowTheNodes)
{
    const auto anchors = ChainLines::anchors (750, 1.0f);
    // The expected segments start at x 60, the right edge of topLeft, and end at x 690, the left
    // edge of bottomRight. They run at the boxes' centre heights, 35 and 125.
    EXPECT_EQ (anchors.topLeft, (Box{40, 25, 20, 20}));
    EXPECT_EQ (anchors.bottomRight, (Box{690, 115, 20, 20}));

    // Each row gives the nodes with the split first and the mixer third, as the row names show,
    // and the exact segments in drawing order.
    struct Row
    {
        const char* what;
        ChainLines::Nodes nodes;
        std::vector<Segment> segments;
    };
    // For split 3 and mixer 6, chain A keeps its full line. Chain B runs from node 1 to node 7.
    // One connector drops from node 3 (296.25) to y 80, runs left to node 1 and down to B. The
    // mixer's connector drops from node 6 (532.5) to y 85, runs right to node 7 and down to B.
    const Row rows[] = {
        {"no nodes: both lines anchor to anchor", {-1, 1, -1, 7}, {{60, 35, 690, 35}, {60, 125, 690, 125}}},
        {"split 3, mixer 6",
         {3, 1, 6, 7},
         {{60, 35, 690, 35},
          {138.75f, 125, 611.25f, 125},
          {296.25f, 35, 296.25f, 80},
          {296.25f, 80, 138.75f, 80},
          {138.75f, 80, 138.75f, 125},
          {532.5f, 35, 532.5f, 85},
          {532.5f, 85, 611.25f, 85},
          {611.25f, 85, 611.25f, 125}}},
        {"serial: chain A stops at 7 and feeds chain B at 1",
         {7, 1, -1, 7},
         {{60, 35, 611.25f, 35},
          {138.75f, 125, 690, 125},
          {611.25f, 35, 611.25f, 80},
          {611.25f, 80, 138.75f, 80},
          {138.75f, 80, 138.75f, 125}}},
        {"node fields out of range draw no connector", {40, 1, -9, 7}, {{60, 35, 690, 35}, {60, 125, 690, 125}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Segments are compared with their own == one by one, after the count matches, and each
        // one's end points are streamed on failure.
        const auto got = ChainLines::segments (anchors, row.nodes, 1.0f);
        ASSERT_EQ (got.size(), row.segments.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE (got[i] == row.segments[i])
                << i << ": " << got[i].x1 << "," << got[i].y1 << " " << got[i].x2 << "," << got[i].y2;
    }

    // The record's fields: both 0 is a split at 1 and no mixer; 6 is node 7;
    // 7, one past the last, is no node (so chain B keeps its input block).
    PatchRecord patch;
    // The split and mixer are decoded separately. {7, 3} yields no split node but mixer node 4,
    // and a stored mixer of -1, 7 or 99 yields no mixer node.
    struct Stored
    {
        int split, mixer, nodeSplit, nodeMixer;
    };
    for (const auto& s : {Stored{0, 0, 1, -1}, Stored{2, 5, 3, 6}, Stored{6, -1, 7, -1}, Stored{-1, -1, -1, -1},
                          Stored{40, 99, -1, -1}, Stored{7, 7, -1, -1}, Stored{7, 3, -1, 4}})
    {
        patch.set (PatchRecord::splitPosition, s.split);
        patch.set (PatchRecord::mixerPosition, s.mixer);
        const auto n = ChainLines::fromPatch (patch);
        EXPECT_EQ (n.split, s.nodeSplit) << s.split << " " << s.mixer;
        EXPECT_EQ (n.mixer, s.nodeMixer) << s.split << " " << s.mixer;
    }
}

TEST (ChainCells, WhatEachPositionShows)
{
    const testsupport::ScopedSourceResources resources;
    const DataManager data (catalogue::dataFile ("algorithm.xml"));
    // Slot 34 is user IR 4's wire slot (see UserIR::wireSlotOf), so position 2, which holds IR 4,
    // shows the stored name "My Cab".
    ZDIRManager irs;
    irs.rename (34, "My Cab");
    const std::uint8_t endsAtOnce[] = {0xF7, 'A', 'b'};
    // User IR 5's stored name begins with 0xF7, so its displayed name is empty and position 3
    // shows no algorithm name.
    irs.findSlot (35)->setTextBytes (IRNameRecord::text, endsAtOnce, 3);

    auto patch = chainInOrder();
    putModule (patch, 0, 4, 327681);                // AMP "US Clean"
    putModule (patch, 1, 4, 0x7777, false);         // a code the catalogue lacks
    putModule (patch, 2, 7, 0x0A100000 + 4);        // user IR 4
    putModule (patch, 3, 7, 0x0A100000 + 5);        // user IR 5, name begins with F7
    putModule (patch, 4, 7, 0x0A100063);            // past the 50 user IRs
    putModule (patch, 5, 99, 327681);               // no such category
    putModule (patch, 6, 7, 0x0A100000 + 49);       // the last user IR
    patch.set (PatchRecord::chainOrder.at (7), 40); // no such module
    putModule (patch, 8, -1, -1);

    struct Row
    {
        int position, module;
        const char* category;
        const char* algorithm;
        bool on;
    };
    // Expected content per position. A code missing from the catalogue still shows its category,
    // "AMP", with no algorithm. Type 99 shows neither name. An order entry of 40 and position 12
    // both report module -1. The last user IR, with no name stored for it, shows the numbered
    // default "User IR 50".
    const Row rows[] = {
        {0, 0, "AMP", "US Clean", true},  {1, 1, "AMP", "", false}, {2, 2, "IR", "My Cab", true},
        {3, 3, "IR", "", true},           {4, 4, "IR", "", true},   {5, 5, "", "", true},
        {6, 6, "IR", "User IR 50", true}, {7, -1, "", "", false},   {8, 8, "", "", true},
        {12, -1, "", "", false},
    };
    for (const auto& row : rows)
    {
        const auto c = ChainCells::contentAt (patch, row.position, &data, &irs);
        EXPECT_EQ (c.module, row.module) << row.position;
        EXPECT_EQ (c.categoryName, row.category) << row.position;
        EXPECT_EQ (c.algorithmName, row.algorithm) << row.position;
        // The on flag is checked only where a module exists. Positions 7 and 12 have none.
        if (row.module >= 0)
        {
            EXPECT_EQ (c.on, row.on) << row.position;
        }
    }

    // A browser choice: the user IR by its code, not by its catalogue name.
    EXPECT_EQ (ChainCells::shownAlgorithmName (8, 0x0A100000 + 4, "User IR 1", &irs), "My Cab");
    EXPECT_EQ (ChainCells::shownAlgorithmName (8, 0x0A100063, "User IR 100", &irs), "User IR 100");
    EXPECT_EQ (ChainCells::shownAlgorithmName (5, 0x0A100000 + 4, "Amp", &irs), "Amp");
}

TEST (SlotEdits, CopyPasteAndClear)
{
    // Module 1 is an AMP, switched off, with parameters 0.5 to 24.5. Module 6 holds something
    // else, so the paste has a module to replace.
    auto patch = chainInOrder();
    putModule (patch, 1, 4, 327681, false);
    for (int p = 0; p < 25; ++p)
        patch.setFloat (PatchRecord::moduleParams.at (1, p), 0.5f + (float)p);
    putModule (patch, 6, 6, 0x60001);
    patch.setFloat (PatchRecord::moduleParams.at (6, 24), -3.0f);

    SlotEdits::Clipboard clipboard;
    // Pasting from an empty clipboard returns no requests and leaves module 6 as it was.
    EXPECT_TRUE (SlotEdits::paste (clipboard, patch, 6).empty()); // nothing copied yet
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (6)), 6);

    // The copy sends one request naming module 1 and keeps a snapshot in the clipboard. The 99
    // written afterwards to parameter 3 therefore never reaches module 6, which gets 3.5.
    EXPECT_EQ (describe (SlotEdits::copy (clipboard, patch, 1)), juce::StringArray ("00005400: 00 01"));
    // What the module holds later is not what was copied.
    patch.setFloat (PatchRecord::moduleParams.at (1, 3), 99.0f);
    // Module 6 has a type, so a paste would replace it. Module 7 still has type -1 from
    // chainInOrder.
    EXPECT_TRUE (SlotEdits::pasteReplacesModule (patch, 6));
    EXPECT_FALSE (SlotEdits::pasteReplacesModule (patch, 7));
    // The paste writes type, code, the off state and all 25 parameters into module 6, but leaves
    // the chain order alone: position 6 still holds module 6.
    EXPECT_EQ (describe (SlotEdits::paste (clipboard, patch, 6)), juce::StringArray ("00005500: 00 06"));
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (6)), 4);
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (6)), 327681);
    EXPECT_EQ (patch.get (PatchRecord::moduleOn.at (6)), 0);
    for (int p = 0; p < 25; ++p)
        EXPECT_EQ (patch.getFloat (PatchRecord::moduleParams.at (6, p)), 0.5f + (float)p) << p;
    EXPECT_EQ (patch.get (PatchRecord::chainOrder.at (6)), 6);
    // Used after a swap in the drag tests as well: the module goes in the low byte of the raw
    // payload.
    EXPECT_EQ (describe (UnitEventCommands::askDspUsage (6)), "01002200 raw: 00 00 00 06");

    // Delete keeps the parameters and on/off.
    EXPECT_EQ (describe (SlotEdits::clear (patch, 6)), juce::StringArray ("00005600: 00 06"));
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (6)), -1);
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (6)), -1);
    EXPECT_EQ (patch.getFloat (PatchRecord::moduleParams.at (6, 3)), 3.5f);

    // The request carries the module, then the flag, as two 16-bit fields.
    EXPECT_EQ (describe (SlotEdits::setModuleOn (patch, 6, true)), juce::StringArray ("01000C00: 00 06 00 01"));
    EXPECT_EQ (patch.get (PatchRecord::moduleOn.at (6)), 1);
    // Module 11 is encoded as 0B in the raw payload's last byte.
    EXPECT_EQ (describe (PatchCommands::askModuleAlgorithm (11)), "01000A00 raw: 00 00 00 0B");
}

TEST (SlotEdits, BrowserChoicesAndParameters)
{
    auto patch = chainInOrder();
    // Module 3 starts as an AMP that is switched off, so the "None" choice below has to switch it
    // on.
    putModule (patch, 3, 4, 327681, false);

    // "None" empties the module and still switches it on.
    auto none = SlotEdits::selectCategory (patch, 3, nullptr, 0, 40);
    ASSERT_TRUE (none.has_value());
    // With no category, the type field goes out as FF FF, -1 in 16 bits, and a second request
    // switches the module on.
    EXPECT_EQ (describe (none->requests), juce::StringArray ({"01000900: 00 03 FF FF", "01000C00: 00 03 00 01"}));
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (3)), -1);
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (3)), -1);
    EXPECT_EQ (patch.get (PatchRecord::moduleOn.at (3)), 1);

    // With a DSP value of 40 the first algorithm whose state is at most 40.
    Category drive ({50, 40, 30});
    // States are 50, 40 and 30. With a DSP value of 40, the first algorithm at or under it is the
    // second, code 0x40002. The category index 4 is stored, and sent, as type 3.
    auto chosen = SlotEdits::selectCategory (patch, 3, &drive.model, 4, 40);
    ASSERT_TRUE (chosen.has_value());
    EXPECT_EQ (chosen->code, 0x40002);
    EXPECT_EQ (chosen->categoryName, "DRV");
    EXPECT_EQ (describe (chosen->requests), juce::StringArray ({"01000900: 00 03 00 03", "01000C00: 00 03 00 01"}));
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (3)), 3);
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (3)), 0x40002);
    // One the browser marked unavailable is passed over; none fits: the last.
    drive.model.algorithms[1]->unavailable = true;
    // With 0x40002 marked unavailable, 0x40003 (state 30) is the first that fits. With a DSP value
    // of -1 no state fits, and the last algorithm is taken.
    EXPECT_EQ (SlotEdits::selectCategory (patch, 3, &drive.model, 4, 40)->code, 0x40003);
    EXPECT_EQ (SlotEdits::selectCategory (patch, 3, &drive.model, 4, -1)->code, 0x40003);
    // A category without algorithms takes code -1.
    Category empty ({});
    EXPECT_EQ (SlotEdits::selectCategory (patch, 3, &empty.model, 4, 40)->code, -1);
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (3)), -1);
    // An index of 17 yields no result at all, rather than a result with requests.
    EXPECT_FALSE (SlotEdits::selectCategory (patch, 3, &drive.model, 17, 40).has_value());

    // 327682 is 0x00050002. Its 16-bit halves, 00 05 and 00 02, end the request after module 3.
    EXPECT_EQ (describe (SlotEdits::selectAlgorithm (patch, 3, 5, 327682)),
               juce::StringArray ("01000A00: 00 03 00 04 00 05 00 02"));
    EXPECT_EQ (patch.get (PatchRecord::algorithmCode.at (3)), 327682);
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (3)), 3); // left as the category choice set it

    // A parameter's float goes out bit for bit; ids past the 25 change nothing.
    EXPECT_EQ (describe (SlotEdits::setParameter (patch, 3, 2, 1.0f)),
               juce::StringArray ("01000B00: 00 03 00 02 3F 80 00 00"));
    EXPECT_EQ (patch.getFloat (PatchRecord::moduleParams.at (3, 2)), 1.0f);
    const auto before = patch;
    for (int id : {25, -1, 4000})
        EXPECT_TRUE (SlotEdits::setParameter (patch, 3, id, 2.0f).empty()) << id;
    EXPECT_TRUE (before == patch);
}

// A record the unit could send to hurt the view: a chain order naming module
// 40, a module of type 99, a user IR code past the 50 names. Nothing reads or
// writes outside the record and nothing is sent for the broken position.
TEST (SlotEdits, HostileRecordIsNeitherReadNorWrittenOutOfBounds)
{
    // Positions 2 and 3 name no real module (40 and -32768). Modules 4, 5 and 6 have types or
    // codes outside the catalogue, and the split and mixer are out of range.
    const testsupport::ScopedSourceResources resources;
    const DataManager data (catalogue::dataFile ("algorithm.xml"));
    ZDIRManager irs;
    auto patch = chainInOrder();
    patch.set (PatchRecord::chainOrder.at (2), 40);
    patch.set (PatchRecord::chainOrder.at (3), -32768);
    putModule (patch, 4, 99, 5);
    putModule (patch, 5, 7, 0x0A100063);
    putModule (patch, 6, -200, 0x0A100000);
    patch.set (PatchRecord::splitPosition, 40);
    patch.set (PatchRecord::mixerPosition, -7);

    // Positions -1 and 12 lie outside the twelve as well. Each content must report module -1 or
    // one of 0 to 11.
    for (int p = -1; p <= 12; ++p)
    {
        const auto c = ChainCells::contentAt (patch, p, &data, &irs);
        EXPECT_TRUE (c.module == -1 || (c.module >= 0 && c.module < 12));
    }
    const auto before = patch;
    SlotEdits::Clipboard clipboard;
    for (int p : {2, 3})
    {
        // moduleAt gives -1 for these positions, so copy and setModuleOn get -1 as well. Each edit
        // must return nothing, and the record stays byte for byte the same.
        EXPECT_TRUE (SlotEdits::copy (clipboard, patch, ChainLayout::moduleAt (patch, p)).empty());
        EXPECT_TRUE (SlotEdits::clear (patch, p).empty());
        EXPECT_FALSE (SlotEdits::selectCategory (patch, p, nullptr, 0, 40).has_value());
        EXPECT_TRUE (SlotEdits::selectAlgorithm (patch, p, 8, 1).empty());
        EXPECT_TRUE (SlotEdits::setParameter (patch, p, 0, 1.0f).empty());
        EXPECT_TRUE (SlotEdits::setModuleOn (patch, ChainLayout::moduleAt (patch, p), true).empty());
    }
    EXPECT_TRUE (before == patch);
    EXPECT_FALSE (clipboard.hasCopy());

    // The modules that exist can still be edited.
    EXPECT_FALSE (SlotEdits::copy (clipboard, patch, 4).empty());
    EXPECT_FALSE (SlotEdits::paste (clipboard, patch, 5).empty());
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (5)), 99);
    EXPECT_EQ (ChainCells::contentAt (patch, 5, &data, &irs).categoryName, "");
    EXPECT_EQ (ChainLines::segments (ChainLines::anchors (750, 1.0f), ChainLines::fromPatch (patch), 1.0f).size(), 2u);
}

TEST (PacedRequests, KeepTheirOrderTwentyMillisecondsApart)
{
    // Time moves only when the test advances this clock, so the send times can be checked exactly.
    ManualScheduler clock;
    juce::StringArray sent;
    std::vector<juce::int64> times;
    PacedRequests paced (clock,
                         [&] (const Request& r)
                         {
                             sent.add (describe (r));
                             times.push_back (clock.now());
                         });
    // Three requests queued at time 0 go out at 20, 40 and 60. Nothing has gone by 19.
    for (int m : {2, 7, 9})
        paced.add (PatchCommands::askModuleAlgorithm (m));
    clock.advance (19);
    EXPECT_TRUE (sent.isEmpty());
    clock.advance (21);
    // Added at 40, behind two that are still waiting, this one goes out at 80, one spacing after
    // the last.
    paced.add (PatchCommands::askModuleAlgorithm (11));
    clock.advance (100);
    EXPECT_EQ (sent, juce::StringArray ({"01000A00 raw: 00 00 00 02", "01000A00 raw: 00 00 00 07",
                                         "01000A00 raw: 00 00 00 09", "01000A00 raw: 00 00 00 0B"}));
    EXPECT_EQ (times, (std::vector<juce::int64>{20, 40, 60, 80}));
    EXPECT_EQ (paced.pending(), 0);
    // A later batch starts one spacing after it is added.
    paced.add (PatchCommands::askModuleAlgorithm (1));
    clock.advance (20);
    EXPECT_EQ (times.back(), 160);
}
