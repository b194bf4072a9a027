#!/usr/bin/env python3
"""Writes resources/File/algorithm.xml and resources/File/description.xml.

Run from anywhere: python3 resources/tools/generate_catalogue.py
The generated files are committed; this script is not installed with the resources.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catalogue import (CATEGORIES, FACTORY_IR_COUNT, USER_IR_BASE, USER_IR_COUNT, Algorithm,  # noqa: E402
                       assign_codes, catalogue_xml, combobox, combox, description_xml, knob, slider,
                       switch, text_editor)


def V(n):
    return "ValToStr_%03d" % n


TEMPO = "0x99999999"

# The label lists of the value codes that lamp option lists use; the options carry the same labels.
LABELS = {
    1: ["Clean", "Fat", "Tweed"], 2: ["Normal", "Bold"], 3: ["Mid Gain", "Harmony"], 4: ["Cool", "Hot"],
    5: ["V1", "V2"], 6: ["I", "II", "III"], 7: ["Old", "New"], 8: ["L", "H"], 9: ["L", "M", "T"],
    10: ["Rock", "Jazz"], 11: ["Edge", "Crunch"], 12: ["Normal", "Thick"], 13: ["Rough", "Smooth"],
    14: ["Open", "Focused"], 15: ["Mark IIC+", "Mark IV", "Extreme"],
    16: ["220Hz", "450Hz", "800Hz", "1.6kHz", "3kHz"], 18: ["Triode", "Pentode"], 27: ["Delay", "Chorus"],
    31: ["Past", "Present", "Future"], 36: ["None", "Left", "Right", "Both"], 41: ["Crunch", "Lead"],
    42: ["LP", "HP"], 44: ["CompCut", "FM", "Vintage"], 45: ["Standard", "MOSFET"],
    49: ["Natural", "Modern", "Vintage"], 50: ["Vintage", "Modern"], 52: ["Cut", "Boost", "Flat"],
    53: ["Raw", "Thin", "Fat"], 54: ["I", "II"], 55: ["Comp", "Limit"],
    69: ["Standard", "Jumbo", "Enhanced", "Piezo"], 73: ["Guitar", "Bass"], 74: ["LP", "BP", "HP", "Mix"],
    75: ["Up", "Down"], 76: ["Sine", "Triangle", "Square", "Saw", "Ramp", "Random"],
    79: ["A", "I", "E", "O", "U", "Random"], 81: ["Low", "High"], 82: ["Slow", "Fast"], 87: ["Mono", "Poly"],
    91: ["Major", "Minor"], 95: ["Line", "Exp"], 98: ["Shelf", "Bell"], 111: ["Mono", "Stereo"],
    112: ["Chorus", "Vibrato"], 113: ["Sine", "Triangle", "Square", "Sawtooth"],
    119: ["Neutral", "Aggressive", "Classic"], 120: ["Shallow", "Deep"], 123: ["Warm", "Sharp"],
    127: ["1", "2", "3", "4"], 128: ["LP", "BP", "HP"], 129: ["Normal", "Scoop", "Edge"],
    133: ["-2 Oct", "-1 Oct", "+1 Oct", "+2 Oct", "+/-1Oct", "+/-2Oct"],
    139: ["6L6", "EL34", "EL84", "6V6", "KT66", "KT88", "6550"], 141: ["Lo Cut", "Lo Shelf", "Peak"],
    143: ["Lo Shelf", "Peak"], 145: ["Hi Shelf", "Peak"], 146: ["Hi Cut", "Hi Shelf", "Peak"],
    148: ["Mono (L)", "Mono (R)", "Stereo"], 149: ["1", "2", "3", "4", "5"], 151: ["Line", "Exp", "Log"],
    154: ["Input L", "Input R", "FX RTN L", "FX RTN R", "Prev FX"],
    157: ["Center", "Near Center", "Cap Edge", "Cone", "Near Edge", "Edge"],
}

# Label counts of the list codes that knobs and picture option boxes step through.
LIST_COUNTS = {16: 5, 24: 10, 77: 5, 90: 12, 92: 14, 96: 3, 97: 5, 99: 5, 100: 5, 103: 6, 109: 11,
               153: 4, 155: 8, 157: 6}


def lamp(name, code, default=0, pid=None):
    return combox(name, V(code), LABELS[code], default, pid)


def list_knob(name, code, default=0, pid=None):
    count = 11 if code == TEMPO else LIST_COUNTS[code]
    return knob(name, code if code == TEMPO else V(code), 0, count - 1, default, 1, pid)


def mic(name, code, default=0, pid=None):
    return combobox(name, V(code), LIST_COUNTS[code], default, pid)


# Common knobs.
def P(name, default=50, pid=None, lo=0, hi=100, step=1):
    """A plain 0..100 control with no unit."""
    return knob(name, "", lo, hi, default, step, pid)


def level(pid=None, name="Level", default=0):
    return knob(name, V(126), -20, 20, default, 0.5, pid)


def mix(default=50, pid=None):
    return knob("Mix", V(30), 0, 100, default, 1, pid)


def rate(default=1.0, pid=None, name="Rate"):
    return knob(name, V(33), 0.1, 10, default, 0.1, pid)


def delay_time(default=400, lo=1, hi=2000, pid=None, name="Time"):
    return knob(name, V(25), lo, hi, default, 1, pid)


def low_cut(default=19, pid=None, hi=800):
    return knob("Low Cut", V(22), 19, hi, default, 1, pid)


def high_cut(default=20001, pid=None, lo=1000):
    return knob("High Cut", V(23), lo, 20001, default, 1, pid)


def mod_rate(default=0.8, pid=None, name="Mod Rate"):
    return knob(name, V(152), 0.09, 10, default, 0.01, pid)


def sync(pid, name="Sync"):
    return switch(name, 0, pid)


def trail(pid=None):
    return switch("Trail", 0, pid)


def dial(name, default=50):
    """An amp-panel control shown 0..10 over the unit's 0..100."""
    return knob(name, "", 0, 10, default / 10, 0.1, device=(0, 100))


def amp_tone(gain=50, names=("Bass", "Middle", "Treble")):
    return [dial("Gain", gain)] + [dial(n) for n in names]


# ---------------------------------------------------------------------------------------------------
DYN = [
    Algorithm("Studio Comp", "Compressor", [
        knob("Threshold", V(39), -60, 0, -20, 1), knob("Ratio", V(59), 1, 20.1, 4, 0.1),
        knob("Attack", V(40), 0.1, 100, 10, 0.1), knob("Release", V(63), 10, 2000, 200, 10),
        knob("Gain", V(57), 0, 24, 0, 0.5), lamp("Mode", 55), mix(100)],
        "A clean studio compressor with full control. Evens out picking dynamics without colouring the tone; "
        "switch Mode to Limit for a hard ceiling, or lower Mix for parallel compression."),
    Algorithm("Rack Comp", "Compressor", [
        lamp("Mode", 44), knob("Threshold", V(39), -60, 0, -24, 1), knob("Ratio", V(59), 1, 20.1, 3, 0.1),
        knob("Output", V(58), -12, 12, 0, 0.5), lamp("Character", 119)],
        "A rack-style compressor with three detector voicings. CompCut tames peaks, FM is fast and punchy, "
        "Vintage is slow and smooth; Character sets how hard the gain reduction is pushed."),
    Algorithm("Opto Comp", "Compressor", [
        P("Peak Reduction", 40), knob("Gain", V(57), 0, 24, 6, 0.5), knob("Ratio", V(60), 1, 20.1, 3, 0.1),
        lamp("Mode", 49)],
        "An optical leveller with a soft, program-dependent response. Great for clean rhythm parts and "
        "for keeping a lead line even without audible pumping."),
    Algorithm("Squeeze Comp", "Compressor", [
        P("Sustain", 60), knob("Attack", V(40), 0.1, 50, 5, 0.1), level(), lamp("Tone", 123)],
        "A classic stompbox compressor. Adds sustain and the familiar country 'squish' to clean tones; "
        "Warm keeps the top end soft, Sharp adds snap."),
    Algorithm("Bass Comp", "Compressor", [
        knob("Threshold", V(39), -60, 0, -18, 1), knob("Ratio", V(59), 1, 20.1, 4, 0.1),
        knob("Attack", V(40), 0.1, 100, 20, 0.1), knob("Release", V(63), 10, 2000, 300, 10),
        knob("Gain", V(57), 0, 24, 3, 0.5), lamp("Input", 73, 1)],
        "A compressor tuned for bass and low-tuned guitars. Keeps the low end solid and every note at the "
        "same level; set Input to match the instrument."),
    Algorithm("Limiter", "Limiter", [
        knob("Threshold", V(39), -30, 0, -6, 1), knob("Ratio", V(60), 1, 20.1, 20.1, 0.1),
        knob("Release", V(63), 10, 2000, 100, 10), knob("Ceiling", V(62), -12, 0, -0.5, 0.1)],
        "A transparent peak limiter. Catches sudden peaks so the level never passes the Ceiling; at the "
        "highest Ratio it acts as a brick wall."),
    Algorithm("Noise Gate", "Gate", [
        knob("Threshold", V(61), -90, 0, -60, 1), knob("Release", V(64), 1, 1000, 100, 1),
        knob("Range", V(140), -90, 0, -90, 1), lamp("Detect", 154, 4)],
        "Silences hum and hiss between notes. The gate opens above Threshold; Detect picks the signal the "
        "gate listens to, for example the dry input to gate a noisy drive later in the chain."),
    Algorithm("Smart Gate", "Gate", [
        knob("Threshold", V(61), -90, 0, -55, 1), knob("Attack", V(40), 0.1, 100, 1, 0.1),
        knob("Hold", V(65), 0, 500, 50, 1), knob("Release", V(64), 1, 1000, 150, 1),
        knob("Range", V(140), -90, 0, -70, 1)],
        "A fast gate for high-gain rhythm playing. Hold keeps it open through short pauses, so tight "
        "palm-muted riffs stop dead without chopping note tails."),
    Algorithm("Auto Swell", "Dynamics", [
        knob("Attack", V(66), 10, 3000, 400, 10), knob("Threshold", V(39), -60, 0, -40, 1),
        lamp("Curve", 95), level()],
        "Fades every note in automatically, like turning the volume knob up after picking. Use it for "
        "violin-like swells and ambient pads."),
]

FREQ = [
    Algorithm("Crier G", "Auto Wah", [
        P("Depth", 70, 0), rate(1.0, 1), P("Peak", 50, 2), lamp("Range", 81, 0, 3), level(4), sync(5)],
        "An LFO-driven wah for guitar. The wah sweeps by itself at Rate; turn on Sync to lock the sweep "
        "to the patch tempo."),
    Algorithm("Crier B", "Auto Wah", [
        P("Depth", 60, 0), rate(0.8, 1), P("Peak", 40, 2), knob("Blend", V(30), 0, 100, 50, 1, 3), level(4),
        sync(5)],
        "The auto wah voiced for bass: a lower sweep range and a Blend control that keeps the dry low end "
        "under the filtered sound. Sync locks the sweep to the tempo."),
    Algorithm("LFO Filter", "Filter", [
        lamp("Type", 74, 0, 0), lamp("Wave", 76, 0, 1), rate(2.0, 2), P("Depth", 60, 3),
        knob("Freq", V(32), 100, 8000, 1000, 10, 4), P("Resonance", 50, 5), list_knob("Phase", 77, 0, 6),
        mix(100, 7), level(8), sync(9)],
        "A synth-style filter swept by an LFO. Choose the filter type and wave shape; Phase offsets the "
        "right channel's sweep for wide stereo movement. Sync follows the patch tempo."),
    Algorithm("Vocal Filter", "Filter", [
        lamp("Vowel 1", 79, 0, 0), lamp("Vowel 2", 79, 3, 1), rate(1.5, 2), P("Depth", 70, 3),
        P("Resonance", 60, 4), mix(100, 5), level(6), sync(7)],
        "A talking filter that morphs between two vowel sounds. Great for funky rhythm parts and "
        "talk-box-like leads; Sync times the morph to the tempo."),
    Algorithm("Path Filter 4", "Sequencer", [
        knob("Step 1", V(34), 100, 5000, 300, 10, 0), knob("Step 2", V(34), 100, 5000, 800, 10, 1),
        knob("Step 3", V(34), 100, 5000, 1600, 10, 2), knob("Step 4", V(34), 100, 5000, 500, 10, 3),
        rate(2.0, 4), sync(5), P("Resonance", 60, 6), mix(100, 7)],
        "A four-step filter sequencer. The filter jumps through the four step frequencies in a loop, "
        "turning held chords into rhythmic patterns; Sync locks the steps to the tempo."),
    Algorithm("Path Filter 8", "Sequencer", [
        knob("Step 1", V(34), 100, 5000, 300, 10, 0), knob("Step 2", V(34), 100, 5000, 1200, 10, 1),
        knob("Step 3", V(34), 100, 5000, 600, 10, 2), knob("Step 4", V(34), 100, 5000, 2400, 10, 3),
        knob("Step 5", V(34), 100, 5000, 400, 10, 4), knob("Step 6", V(34), 100, 5000, 1800, 10, 5),
        knob("Step 7", V(34), 100, 5000, 900, 10, 6), knob("Step 8", V(34), 100, 5000, 3000, 10, 7),
        rate(4.0, 8), sync(9), lamp("Type", 128, 0, 10), P("Resonance", 60, 11), mix(100, 12)],
        "An eight-step filter sequencer for longer patterns. Set each step's frequency, pick low-pass, "
        "band-pass or high-pass, and Sync the steps to the patch tempo."),
    Algorithm("Pattern Filter", "Sequencer", [
        lamp("Pattern", 149, 0, 0), lamp("Type", 42, 0, 1), rate(2.0, 2), P("Depth", 80, 3),
        P("Resonance", 50, 4), mix(100, 5), sync(6),
        text_editor("Steps", 1, 16, 8, (212, 180), (41, 20), 7)],
        "A filter that plays one of five preset rhythm patterns. Pick a pattern, set the depth of the "
        "filter moves and Sync the pattern to the tempo for instant stutter grooves."),
    Algorithm("Envelope Filter", "Envelope", [
        P("Sens", 60), P("Peak", 50), lamp("Direction", 75), lamp("Type", 42), level()],
        "A touch-sensitive filter that follows your picking: the harder you play, the further it opens. "
        "Down sweeps the other way for a dark, growling quack."),
    Algorithm("Ring Modulator", "Special", [
        knob("Freq", V(35), 20, 2000, 440, 1), P("Fine", 50), mix(50), level()],
        "Multiplies the guitar with a sine wave for bell-like, metallic and atonal sounds. Low Freq "
        "settings give a choppy tremolo."),
    Algorithm("Tone Filter", "Filter", [
        low_cut(80), high_cut(8000), level()],
        "A simple pair of cut filters. Trim rumble with Low Cut and fizz with High Cut anywhere in the "
        "chain."),
]

WAH = [
    Algorithm("Classic Wah", "Pedal Wah", [
        P("Pedal", 50), knob("Lo Freq", V(72), 200, 800, 400, 10), knob("Hi Freq", V(78), 1000, 3000, 2200, 10),
        P("Q", 50), level()],
        "The classic rocking-pedal wah. Assign Pedal to an expression pedal; Lo Freq and Hi Freq set the "
        "ends of the sweep, Q how vocal it sounds."),
    Algorithm("Vintage Wah", "Pedal Wah", [
        P("Pedal", 50), P("Q", 60), lamp("Voice", 54), level()],
        "A sixties-style wah with a smooth, throaty sweep. Voice II shifts the sweep higher for cutting "
        "leads."),
    Algorithm("Fat Wah", "Pedal Wah", [
        P("Pedal", 50), lamp("Body", 12, 1), P("Q", 40), level()],
        "A wah with a fuller low end that does not thin out a drive. Thick keeps more bass in the toe-up "
        "position."),
    Algorithm("Bass Wah", "Pedal Wah", [
        P("Pedal", 50), knob("Lo Freq", V(72), 100, 600, 250, 10), knob("Hi Freq", V(78), 800, 2500, 1500, 10),
        knob("Blend", V(30), 0, 100, 60, 1), level()],
        "A wah voiced for bass. Blend mixes in the dry signal so the low end stays solid while the pedal "
        "sweeps."),
    Algorithm("Talk Wah", "Pedal Wah", [
        P("Pedal", 50), P("Resonance", 70), lamp("Range", 81, 1), level()],
        "A pedal that sweeps between vowel sounds, from 'oo' to 'ah'. Great for talking, expressive "
        "leads."),
    Algorithm("Auto Wah", "Auto Wah", [
        P("Sens", 60), knob("Attack", V(40), 0.1, 100, 10, 0.1), knob("Release", V(63), 10, 2000, 150, 10),
        lamp("Direction", 75), level()],
        "A wah that moves with your picking dynamics instead of a pedal. Attack and Release set how "
        "quickly it follows."),
]

DRV = [
    Algorithm("Clean Boost", "Boost", [
        knob("Gain", V(140), 0, 20, 6, 0.5), switch("Bright", 0), low_cut(19)],
        "A clean, transparent boost. Push an amp harder or lift the level for solos without changing the "
        "tone."),
    Algorithm("Treble Boost", "Boost", [
        P("Boost", 60), lamp("Range", 8, 1), level()],
        "A germanium-style treble booster. Sharpens and pushes an amp into sweet breakup; Range L boosts "
        "a wider band."),
    Algorithm("Mid Boost", "Boost", [
        knob("Gain", V(140), 0, 20, 8, 0.5), lamp("Mid Freq", 16, 2), lamp("Mid Mode", 52, 1), level()],
        "A boost that focuses on the midrange so a solo cuts through the band. Choose the frequency and "
        "whether the mids are cut, boosted or left flat."),
    Algorithm("Green OD", "Overdrive", [
        P("Drive", 40), P("Tone", 55), level()],
        "The green screamer sound: a mid-humped, smooth overdrive. Tightens the low end in front of a "
        "high-gain amp."),
    Algorithm("Blues Drive", "Overdrive", [
        P("Gain", 45), P("Tone", 50), level(), lamp("Mode", 4)],
        "An amp-like blues overdrive that cleans up with your guitar's volume knob. Hot gives more gain "
        "and compression."),
    Algorithm("Klar Drive", "Overdrive", [
        P("Gain", 35), P("Treble", 50), level(), lamp("Character", 14)],
        "A transparent overdrive that keeps your guitar's character. Open mixes in clean signal, Focused "
        "tightens the mids."),
    Algorithm("Mosfet Drive", "Overdrive", [
        P("Drive", 50), P("Tone", 50), level(), lamp("Clip", 45, 1)],
        "A warm overdrive with switchable clipping. MOSFET gives a looser, more open, amp-like response "
        "than Standard."),
    Algorithm("Harmonic Drive", "Overdrive", [
        P("Drive", 55), P("Tone", 50), level(), lamp("Voice", 3)],
        "A drive rich in harmonics. Harmony brings out sweet overtones for singing leads; Mid Gain is a "
        "thicker rhythm voice."),
    Algorithm("Tweed Drive", "Overdrive", [
        P("Drive", 50), P("Tone", 60), level(), lamp("Gain Sel", 9, 1)],
        "The gritty, touch-sensitive breakup of a small tweed combo in a pedal. Gain Sel picks low, "
        "medium or tall gain."),
    Algorithm("Bass Drive", "Overdrive", [
        knob("Blend", V(30), 0, 100, 50, 1), P("Drive", 40), P("Presence", 50), level(), lamp("Body", 12)],
        "A bass overdrive that keeps the low end clean. Blend mixes clean bass with the driven sound."),
    Algorithm("Grit Dist", "Distortion", [
        P("Distortion", 60), P("Filter", 40), level(), lamp("Voice", 2)],
        "A raw op-amp distortion in the style of the classic rodent pedal. Filter darkens the tone as it "
        "turns up; Bold adds body."),
    Algorithm("Metal Dist", "Distortion", [
        P("Gain", 70), knob("Low", V(70), -12, 12, 2, 0.5), knob("Mid", V(70), -12, 12, -2, 0.5),
        list_knob("Mid Freq", 16, 2), knob("High", V(70), -12, 12, 1, 0.5), level()],
        "A high-gain metal distortion with a powerful EQ. Scoop the mids or dial in a sweepable mid "
        "boost to cut through."),
    Algorithm("Edge Dist", "Distortion", [
        P("Gain", 55), P("Tone", 50), level(), lamp("Mode", 11)],
        "A crisp British-flavoured distortion. Edge is bright and biting, Crunch is chunkier for "
        "rhythm."),
    Algorithm("Round Fuzz", "Fuzz", [
        P("Fuzz", 70), P("Volume", 50), lamp("Era", 7)],
        "The round, woolly sound of a sixties fuzz. Roll back the guitar's volume for a surprisingly "
        "clean tone; Old is germanium, New silicon."),
    Algorithm("Pi Fuzz", "Fuzz", [
        P("Sustain", 65), P("Tone", 50), P("Volume", 50), lamp("Texture", 13, 1), lamp("Tone Mode", 53, 2)],
        "A thick, sustaining fuzz with a huge low end, from smooth to rough. Tone Mode picks raw, thin or "
        "fat voicing."),
    Algorithm("Octave Fuzz", "Fuzz", [
        P("Fuzz", 70), switch("Octave", 1), P("Volume", 50), lamp("Tone", 123, 1)],
        "A fuzz with an octave-up effect that shines on neck-pickup leads above the twelfth fret."),
]


def amp(name, classify, knobs, extra, description, gain=50):
    return Algorithm(name, classify, amp_tone(gain, knobs) + [dial("Presence"), dial("Master", 60)] + extra,
                     description)


AMP = [
    amp("US Clean", "Clean", ("Bass", "Middle", "Treble"), [lamp("Voice", 1), switch("Bright", 1)],
        "A big American clean amp with lots of headroom and sparkle. Voice gives clean, fat or tweed "
        "flavours; a solid base for pedals.", 30),
    amp("Black Panel", "Clean", ("Bass", "Middle", "Treble"), [switch("Bright", 0), lamp("Tube", 139)],
        "A sixties black-panel combo: glassy cleans, scooped mids and sweet breakup at high Gain. Tube "
        "sets the power valves.", 35),
    amp("Jazz Combo", "Clean", ("Bass", "Middle", "Treble"), [lamp("Voice", 10, 1)],
        "A solid-state jazz combo with a warm, round and very clean tone. Rock adds a brighter voice.", 25),
    amp("Tweed 57", "Crunch", ("Bass", "Middle", "Treble"), [P("Sag", 50), lamp("Power", 18, 1)],
        "A fifties tweed combo that growls when pushed. Sag adds the spongy feel of a valve rectifier.", 55),
    amp("Brit Top Boost", "Crunch", ("Bass", "Middle", "Treble"), [P("Cut", 40), lamp("Tube", 139, 2)],
        "The chiming British class-A combo with a top-boost circuit. Jangly cleans and a rich, "
        "complex crunch.", 50),
    amp("Brit Plexi", "Crunch", ("Bass", "Middle", "Treble"), [lamp("Version", 5)],
        "A late-sixties British plexi head. Loud, open crunch that defined classic rock; V2 has more "
        "gain.", 60),
    amp("Brit 800", "Crunch", ("Bass", "Middle", "Treble"), [lamp("Mode", 11, 1)],
        "An eighties British master-volume head: tight, aggressive crunch for hard rock.", 65),
    amp("Edge 45", "Crunch", ("Bass", "Middle", "Treble"), [lamp("Mode", 129, 2)],
        "A boutique crunch amp with a bright, articulate edge. Mode changes the mid voicing.", 55),
    amp("Boutique Lead", "High Gain", ("Bass", "Middle", "Treble"), [lamp("Channel", 41, 1)],
        "A smooth boutique amp with a singing, violin-like lead channel.", 70),
    amp("Mark Lead", "High Gain", ("Bass", "Middle", "Treble"), [lamp("Mode", 15)],
        "A Californian high-gain lead amp with a tight low end and lots of sustain. Mode picks the "
        "generation.", 75),
    amp("Modern Rectifier", "High Gain", ("Bass", "Middle", "Treble"), [lamp("Mode", 50, 1), lamp("Mid Mode", 129, 1)],
        "A modern high-gain head with a huge bottom end for heavy rhythm.", 80),
    amp("Triple Channel", "High Gain", ("Bass", "Middle", "Treble"), [lamp("Channel", 6, 2), P("Depth", 50)],
        "A three-channel modern amp from sparkling clean (I) to crunch (II) and searing lead (III). "
        "Depth tightens or loosens the low end.", 70),
    amp("Bass Tube", "Bass", ("Bass", "Middle", "Treble"), [list_knob("Mid Freq", 16, 1), switch("Ultra Lo", 0)],
        "A classic all-valve bass head: warm, round and punchy. Ultra Lo adds deep bass and scoops the "
        "mids.", 40),
    amp("Bass Solid", "Bass", ("Bass", "Middle", "Treble"), [lamp("Contour", 52, 2)],
        "A modern solid-state bass amp: clean, tight and hi-fi. Contour cuts or boosts the mids.", 35),
]


def pre(name, classify, extra, description, gain=50, knobs=("Bass", "Middle", "Treble")):
    return Algorithm(name, classify, amp_tone(gain, knobs) + [level()] + extra, description)


PRE_AMP = [
    pre("US Clean Pre", "Clean", [lamp("Voice", 1, 1)],
        "The preamp of the US Clean amp without its power stage. Use it into a power amp or with a CAB "
        "module.", 30),
    pre("Jazz Pre", "Clean", [lamp("Voice", 10, 1)],
        "The warm, round preamp of the jazz combo, ideal for clean archtop tones.", 25),
    pre("Plexi Pre", "Crunch", [lamp("Version", 5, 1)],
        "The preamp of the British plexi: open crunch with a bright top.", 60),
    pre("Top Boost Pre", "Crunch", [switch("Bright", 1)], "The chiming top-boost preamp of the British "
        "class-A combo.", 50, ("Bass", "Middle", "Treble")),
    pre("Lead Pre", "High Gain", [lamp("Mode", 15, 1)],
        "A high-gain lead preamp with a tight low end and endless sustain.", 75),
    pre("Rectifier Pre", "High Gain", [lamp("Mode", 50, 1)],
        "A modern high-gain preamp for heavy, saturated rhythm tones.", 80),
    pre("Bass DI Pre", "Bass", [list_knob("Mid Freq", 99, 1), knob("Blend", V(30), 0, 100, 50, 1)],
        "A bass preamp and DI with a switchable mid frequency. Blend mixes the clean DI with the driven "
        "preamp.", 30),
    pre("Acoustic Pre", "Acoustic", [lamp("Body", 69, 3)],
        "A preamp for acoustic guitars with piezo pickups. Body picks the kind of guitar body it "
        "restores.", 20),
]


def cab(name, classify, description, mic_code=24, mic_default=0, extra=None, position_knob=False):
    widgets = [mic("Mic", mic_code, mic_default)]
    widgets.append(list_knob("Position", 157, 1) if position_knob else lamp("Position", 157, 1))
    widgets += [P("Distance", 20), low_cut(80, hi=500), high_cut(12000, lo=2000), level()]
    return Algorithm(name, classify, widgets + (extra or []), description)


CAB = [
    cab("1x12 Tweed", "Guitar", "An open-back 1x12 tweed cabinet: loose, warm and airy."),
    cab("1x12 Black", "Guitar", "An open-back 1x12 from a black-panel combo: glassy highs and a wide "
        "sound.", mic_default=4),
    cab("2x12 Blue", "Guitar", "A 2x12 open-back with alnico blue speakers: the chime of British "
        "class-A amps.", mic_default=2),
    cab("2x12 Silver", "Guitar", "A 2x12 with silver-cone speakers: bright, jangly and detailed.",
        mic_default=5, position_knob=True),
    cab("4x12 Green", "Guitar", "A closed 4x12 with greenback speakers: the warm, woody classic-rock "
        "cabinet.", mic_default=0),
    cab("4x12 Vintage", "Guitar", "A closed 4x12 with vintage thirty speakers: tight bass and forward "
        "mids for modern rock.", mic_default=1, position_knob=True),
    cab("4x12 Modern", "Guitar", "A deep modern 4x12 for high gain: huge low end and a focused top.",
        mic_default=6),
    cab("2x12 Dual Mic", "Guitar", "A 2x12 recorded with two microphones. Add a second mic and blend "
        "them for a studio-style tone.", extra=[mic("Mic 2", 109, 0), knob("Mic Mix", V(30), 0, 100, 50, 1)]),
    cab("4x10 Bass", "Bass", "A 4x10 bass cabinet: punchy, with a clear top end.", mic_code=153),
    cab("8x10 Bass", "Bass", "The huge 8x10 rock bass fridge: deep, loud and growling.", mic_code=153,
        mic_default=1),
    cab("1x15 Bass", "Bass", "A vintage 1x15 bass cabinet: round, deep and warm.", mic_code=153,
        mic_default=2),
]

FACTORY_IRS = [
    ("Dread Rosewood", "A rosewood dreadnought: deep bass and sparkling highs."),
    ("Dread Mahogany", "A mahogany dreadnought: warm, dry and woody."),
    ("Dread Maple", "A maple dreadnought: bright and focused, cuts through a mix."),
    ("Slope Dread", "A round-shoulder dreadnought: strong mids, great for strumming."),
    ("Jumbo Maple", "A maple jumbo: big, bright and full for rhythm."),
    ("Jumbo Rosewood", "A rosewood jumbo: a huge, rich and booming body."),
    ("Grand Auditorium", "A grand auditorium: balanced for strumming and fingerpicking."),
    ("Grand Concert", "A grand concert body: articulate and intimate for fingerstyle."),
    ("Orchestra Model", "An orchestra model: even response across the neck."),
    ("Parlor", "A small parlour guitar: a dry, boxy, old-time tone."),
    ("Parlor Vintage", "An old all-mahogany parlour: sweet, with a short decay."),
    ("Small Body", "A small-bodied guitar: tight low end and clear mids."),
    ("Classical Spruce", "A spruce-top nylon-string: clear and bright."),
    ("Classical Cedar", "A cedar-top nylon-string: warm and round."),
    ("Flamenco", "A flamenco guitar: percussive, quick and bright."),
    ("12-String", "A twelve-string: the shimmer of doubled strings."),
    ("Resonator", "A metal-body resonator: a loud, cutting blues tone."),
    ("Archtop", "An acoustic archtop: a woody, punchy jazz voice."),
    ("Gypsy Jazz", "A gypsy jazz guitar: bright, dry and projecting."),
    ("Baritone", "A baritone acoustic: a deep, dark body."),
    ("Travel Guitar", "A small travel guitar: light and compact."),
    ("Koa Dread", "A koa dreadnought: bright, with a sweet top end."),
    ("Cutaway Cedar", "A cedar cutaway: warm and responsive for lighter touch."),
    ("Nylon Crossover", "A crossover nylon-string with a slim neck: warm and even."),
    ("Round Back", "A round-back composite body: bright and feedback resistant."),
    ("Tenor Guitar", "A four-string tenor: a small, bright voice."),
    ("Ukulele", "A concert ukulele body: light and cheerful."),
    ("Mandolin", "A mandolin body: bright and tight in the mid-range."),
    ("Banjo", "A banjo: a twangy, percussive snap."),
    ("Upright Bass", "An acoustic upright bass body for bass guitars."),
]


def ir_widgets():
    return [level(), low_cut(19, hi=500), high_cut(20001, lo=2000), mix(100)]


IR = [Algorithm(name, "Acoustic IR", ir_widgets(),
                description + " Brings a natural acoustic body to a piezo or magnetic pickup.")
      for name, description in FACTORY_IRS]
for n in range(USER_IR_COUNT):
    user = Algorithm("User IR %d" % (n + 1), "User IR", ir_widgets(),
                     "An impulse response loaded into user slot %d. Import IR files with the import "
                     "button to load your own cabinet or body responses." % (n + 1))
    user.code = USER_IR_BASE + n
    IR.append(user)


def graphic(name, bands, description, classify="Graphic"):
    return Algorithm(name, classify, [slider(b, -12, 12, 0, 0.5) for b in bands] + [slider("Level", -12, 12, 0, 0.5)],
                     description)


EQ = [
    graphic("Graphic EQ 7", ["100Hz", "200Hz", "400Hz", "800Hz", "1.6kHz", "3.2kHz", "6.4kHz"],
            "A seven-band graphic EQ with guitar-friendly bands. Fix a muddy tone or boost the mids for "
            "solos."),
    graphic("Graphic EQ 10", ["31Hz", "62Hz", "125Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz", "8kHz",
                              "16kHz"],
            "A ten-band graphic EQ covering the full range, for fine shaping at the end of the chain."),
    graphic("Bass Graphic EQ", ["33Hz", "80Hz", "220Hz", "500Hz", "1.2kHz", "2.5kHz", "5kHz"],
            "A seven-band graphic EQ with bands chosen for bass guitar."),
    Algorithm("Parametric EQ", "Parametric", [
        lamp("Low Type", 141, 1), knob("Low Freq", V(105), 20, 500, 100, 1), knob("Low Gain", V(101), -15, 15, 0, 0.5),
        knob("Mid 1 Freq", V(106), 100, 3000, 500, 10), knob("Mid 1 Gain", V(101), -15, 15, 0, 0.5),
        P("Mid 1 Q", 1, lo=0.1, hi=10, step=0.1),
        knob("Mid 2 Freq", V(107), 500, 8000, 2000, 10), knob("Mid 2 Gain", V(101), -15, 15, 0, 0.5),
        P("Mid 2 Q", 1, lo=0.1, hi=10, step=0.1),
        lamp("High Type", 146, 1), knob("High Freq", V(108), 2000, 16000, 8000, 10),
        knob("High Gain", V(101), -15, 15, 0, 0.5), level()],
        "A four-band parametric EQ for precise, surgical tone shaping. The outer bands can be cut "
        "filters, shelves or peaks."),
    Algorithm("Guitar EQ", "Parametric", [
        lamp("Low Type", 143), list_knob("Low Freq", 97, 1), knob("Low Gain", V(70), -12, 12, 0, 0.5),
        list_knob("Mid Freq", 99, 1), knob("Mid Gain", V(70), -12, 12, 0, 0.5),
        lamp("High Type", 145), list_knob("High Freq", 100, 1), knob("High Gain", V(70), -12, 12, 0, 0.5),
        level()],
        "A three-band EQ with switched frequencies picked for guitar. Quick to dial in, hard to get "
        "wrong."),
    Algorithm("Bass Treble EQ", "Shelving", [
        knob("Bass Freq", V(142), 50, 500, 120, 1), knob("Bass", V(70), -12, 12, 0, 0.5),
        knob("Treble Freq", V(147), 1000, 10000, 3000, 10), knob("Treble", V(70), -12, 12, 0, 0.5),
        lamp("Shape", 98), level()],
        "A simple bass and treble tone control with adjustable corner frequencies."),
    Algorithm("Presence EQ", "Shelving", [
        list_knob("Presence Freq", 103, 2), knob("Presence", V(70), 0, 12, 3, 0.5), low_cut(19),
        high_cut(20001), level()],
        "Adds air and definition to the top end, and trims lows and highs, like the presence control of "
        "an amp."),
    Algorithm("Mid Focus EQ", "Parametric", [
        knob("Freq", V(32), 200, 5000, 1000, 10), knob("Gain", V(70), -12, 12, 4, 0.5),
        P("Q", 1.5, lo=0.1, hi=10, step=0.1), level()],
        "A single sweepable mid band. Boost to make a solo jump out, or cut to clear room for the "
        "vocals."),
    Algorithm("Acoustic Sim", "Special", [
        lamp("Body", 69, 1), P("Top", 50), knob("Bass", V(70), -12, 12, 0, 0.5), level()],
        "Makes an electric guitar sound like an acoustic. Use the neck pickup and a clean amp; Body "
        "picks the kind of acoustic."),
    Algorithm("Old Radio", "Special", [
        mic("Mic", 96, 0), P("Tone", 50), P("Drive", 20), level()],
        "The narrow, lo-fi sound of an early microphone or radio. Pick one of three vintage mics."),
]

MOD = [
    Algorithm("Aozora Chorus", "Chorus", [
        P("Depth", 50, 0), rate(0.8, 1), mix(50, 2), sync(3), knob("Pre Delay", V(130), 1, 30, 7, 0.1, 4)],
        "A bright, shimmering stereo chorus, clear as a blue sky. Adds width and sparkle to clean "
        "chords; Sync ties the rate to the tempo."),
    Algorithm("Grand Choruium", "Chorus", [
        P("Depth", 60, 0), rate(0.6, 1), mix(50, 2), sync(3), lamp("Mode", 111, 1, 4), P("Tone", 50, 5)],
        "A lush, multi-voice ensemble chorus for huge clean tones and ambient pads."),
    Algorithm("Bass Chorus", "Chorus", [
        P("Depth", 40, 0), rate(0.6, 1), mix(50, 2), sync(3), low_cut(120, 4, hi=500)],
        "A chorus for bass that leaves the low end dry: Low Cut sets where the chorus starts."),
    Algorithm("Liquid Dream", "Chorus", [
        P("Depth", 60, 0), rate(0.4, 1), sync(2), P("Feedback", 30, 3), mix(50, 4)],
        "A watery, dreamy modulation between chorus and flanger. Perfect for eighties clean tones."),
    Algorithm("3D Chorus", "Chorus", [
        P("Depth", 50, 0), rate(0.7, 1), knob("Pre Delay", V(130), 1, 30, 8, 0.1, 2),
        knob("Spread", V(136), 0, 50, 20, 1, 3), lamp("Wave", 113, 0, 4), mix(50, 5), sync(6)],
        "A wide stereo chorus that places the voices around you. Spread sets the distance between "
        "channels."),
    Algorithm("Flanger", "Flanger", [
        P("Depth", 60, 0), rate(0.5, 1), P("Feedback", 50, 2), P("Manual", 40, 3), sync(4), mix(50, 5)],
        "A classic jet-plane flanger. Raise Feedback for a more metallic sweep; Sync follows the tempo."),
    Algorithm("Bass Flanger", "Flanger", [
        P("Depth", 50, 0), rate(0.4, 1), P("Feedback", 40, 2), P("Manual", 40, 3), sync(4),
        low_cut(150, 5, hi=500)],
        "A flanger for bass that keeps the lows dry and solid under the sweep."),
    Algorithm("Neg Flanger", "Flanger", [
        P("Depth", 60, 0), rate(0.5, 1), P("Feedback", 50, 2), P("Manual", 50, 3), sync(4), mix(50, 5)],
        "A flanger with inverted feedback for a hollow, through-zero-like sweep."),
    Algorithm("Trem Flanger", "Flanger", [
        P("Depth", 60, 0), rate(0.5, 1), P("Feedback", 40, 2), P("Trem Depth", 50, 3),
        knob("Trem Rate", V(156), 0.5, 15, 4, 0.1, 4), sync(5), sync(6, "Trem Sync"), mix(50, 7)],
        "A flanger and a tremolo in one. Both rates can follow the patch tempo with their own Sync "
        "switches."),
    Algorithm("Pulser", "Tremolo", [
        P("Depth", 70, 0), knob("Rate", V(156), 0.5, 15, 5, 0.1, 1), sync(2), lamp("Wave", 113, 2, 3), level(4)],
        "A pulsing tremolo that chops the sound in time. Square gives a hard on-off effect."),
    Algorithm("Grand Vibrato", "Vibrato", [
        P("Depth", 50, 0), rate(4.0, 1), knob("Rise", V(150), 0, 2000, 0, 10, 2), sync(3)],
        "A rich pitch vibrato. Rise fades the vibrato in after each note for a singer-like effect."),
    Algorithm("Vibrato", "Vibrato", [
        P("Depth", 40, 0), rate(5.0, 1), level(2), sync(3)],
        "A simple pitch vibrato, from subtle warble to seasick wobble."),
    Algorithm("Vibrato T", "Vibrato", [
        P("Depth", 40, 0), rate(5.0, 1), lamp("Wave", 76, 1, 2), sync(3)],
        "A vibrato with a choice of wave shapes for more unusual pitch movement."),
    Algorithm("90 Phaser", "Phaser", [
        knob("Speed", V(33), 0.1, 10, 0.6, 0.1, 0), sync(1), lamp("Era", 7, 0, 2)],
        "The classic one-knob orange phaser. Slow speeds give a smooth swirl, fast ones a throbbing "
        "vibrato."),
    Algorithm("Green Phaser", "Phaser", [
        P("Depth", 60, 0), rate(0.8, 1), sync(2), P("Resonance", 40, 3), lamp("Mode", 127, 0, 4)],
        "A four-mode green phaser from subtle to deep, vowel-like sweeps."),
    Algorithm("Stone Phaser", "Phaser", [
        P("Depth", 60, 0), rate(0.5, 1), sync(2), switch("Color", 0, 3)],
        "A warm vintage phaser. Switch Color on for the resonant, more dramatic sweep."),
    Algorithm("Notch Phaser", "Phaser", [
        P("Depth", 70, 0), rate(0.6, 1), P("Feedback", 50, 2), lamp("Stages", 120, 1, 3), P("Manual", 50, 4),
        mix(50, 5), sync(6)],
        "A phaser with sharp notches and feedback. Deep uses more stages for a stronger effect."),
    Algorithm("Pan Phaser", "Phaser", [
        P("Depth", 60, 0), rate(0.6, 1), P("Pan Depth", 50, 2), knob("Pan Rate", V(144), 0.09, 10, 1, 0.01, 3),
        sync(4), sync(5, "Pan Sync"), list_knob("Phase", 77, 4, 6)],
        "A phaser combined with an auto-pan. Phase sets the offset between left and right for a "
        "spinning stereo effect."),
    Algorithm("Minivibe", "Vibrato", [
        P("Intensity", 60, 0), rate(2.0, 1, "Speed"), sync(2), lamp("Mode", 112, 0, 3), level(4)],
        "A photocell vibe, the swirling sixties sound. Chorus mixes in the dry signal, Vibrato is pure "
        "pitch movement."),
    Algorithm("Revolver", "Tremolo", [
        P("Depth", 60, 0), rate(1.5, 1), mix(100, 2), lamp("Wave", 76, 0, 3), sync(4)],
        "An auto-pan that circles the sound between the speakers."),
    Algorithm("Helicopter", "Tremolo", [
        P("Depth", 100, 0), knob("Rate", V(156), 0.5, 15, 8, 0.1, 1), sync(2), lamp("Shape", 113, 2, 3)],
        "A hard, fast chopping tremolo like rotor blades. Sync it for rhythmic stutters."),
    Algorithm("Custom Trem", "Tremolo", [
        P("Depth", 60, 0), knob("Rate", V(156), 0.5, 15, 4, 0.1, 1), lamp("Wave", 76, 1, 2), P("Duty", 50, 3),
        lamp("Stereo", 111, 0, 4), level(5), sync(6)],
        "A fully adjustable tremolo: shape, duty cycle and stereo mode. Stereo makes it a harmonic-style "
        "pan."),
    Algorithm("Rotary", "Rotary", [
        lamp("Speed", 82, 0, 0), rate(0.8, 1, "Horn Rate"), P("Horn Depth", 60, 2), rate(0.6, 3, "Rotor Rate"),
        P("Rotor Depth", 50, 4), knob("Balance", V(117), -50, 50, 0, 1, 5), P("Drive", 20, 6), mix(100, 7),
        sync(8, "Horn Sync"), sync(9, "Rotor Sync")],
        "A rotating speaker cabinet with a horn and a rotor. Switch Speed between Slow and Fast to hear "
        "the speakers ramp up."),
    Algorithm("Tremolo", "Tremolo", [
        P("Depth", 50), knob("Rate", V(156), 0.5, 15, 5, 0.1), lamp("Wave", 113), level()],
        "A classic amp-style tremolo: the volume rises and falls with a smooth or choppy wave."),
    Algorithm("Auto Pan", "Tremolo", [
        P("Depth", 70), mod_rate(1.0, name="Rate"), lamp("Wave", 76), knob("Center", V(117), -50, 50, 0, 1)],
        "Moves the sound from left to right. Turn Rate fully down to Off to place it with Center."),
    Algorithm("Octaver", "Pitch", [
        lamp("Mode", 87), lamp("Octave", 133, 1), knob("Sub Level", V(126), -20, 20, 0, 0.5),
        knob("Dry Level", V(126), -20, 20, 0, 0.5), knob("Sub Tone", V(137), 100, 2000, 600, 10)],
        "Adds octaves below or above the note. Mono tracks single notes tightly, Poly handles chords."),
    Algorithm("Pitch Shifter", "Pitch", [
        P("Shift", 0, lo=-24, hi=24), knob("Fine", V(88), -50, 50, 0, 1), mix(50), lamp("Mode", 87, 1)],
        "Shifts the pitch up to two octaves up or down. Fine tunes in cents for detuned doubling."),
    Algorithm("Harmonizer", "Pitch", [
        list_knob("Key", 90, 0), lamp("Scale", 91), list_knob("Interval", 92, 8), mix(50), level()],
        "An intelligent harmonizer that adds a second voice in the key and scale you set."),
    Algorithm("Smart Harmony", "Pitch", [
        list_knob("Key", 90, 9), list_knob("Scale", 155, 1), list_knob("Voice 1", 92, 8),
        list_knob("Voice 2", 92, 10), mix(50)],
        "Two harmony voices in any of eight scales and modes, for twin-guitar leads."),
    Algorithm("Detune", "Pitch", [
        knob("Detune", V(88), -50, 50, 10, 1), knob("Pre Delay", V(130), 1, 30, 10, 0.1), mix(50)],
        "A slightly detuned copy of the signal for a thick, chorus-like doubling without movement."),
]


def dly(name, classify, widgets, description):
    return Algorithm(name, classify, widgets, description)


def basic_delay(time_default, lo=1, hi=2000, feedback=35, mix_default=30):
    return [mix(mix_default, 0), delay_time(time_default, lo, hi, 1), P("Feedback", feedback, 2)]


def infidelay(name, extra, description):
    widgets = [mix(30, 0)]
    pid = 1
    for tap, (time_default, pan) in enumerate([(250, -30), (500, 30), (750, -15), (1000, 15)]):
        widgets += [knob("Level %d" % (tap + 1), V(116), -61, 6, -6 * tap, 0.5, pid),
                    knob("Pan %d" % (tap + 1), V(117), -50, 50, pan, 1, pid + 1),
                    delay_time(time_default, 1, 2000, pid + 2, "Time %d" % (tap + 1))]
        pid += 3
    widgets += [P("Feedback", 30, 13), high_cut(8000, 14), low_cut(80, 15), extra(16)]
    widgets += [sync(17 + tap, "Sync %d" % (tap + 1)) for tap in range(4)] + [trail(21)]
    return dly(name, "Multi Tap", widgets, description)


DLY = [
    dly("Analog Delay M", "Analog", basic_delay(300, 20, 600) + [P("Tone", 40, 3), sync(4), trail(5)],
        "A warm mono analog delay. Repeats get darker as they fade, so they sit behind your playing."),
    dly("Analog Delay S", "Analog", basic_delay(300, 20, 600) + [
        P("Tone", 40, 3), knob("Spread", V(136), 0, 50, 10, 1, 4), P("Mod", 20, 5), sync(6), trail(7)],
        "The stereo version of the analog delay, with Spread for width and a touch of modulation."),
    dly("BBD Delay M", "Analog", basic_delay(350, 20, 1000) + [mod_rate(0.8, 3), sync(4), P("Mod Depth", 30, 5)],
        "A bucket-brigade delay with gentle chorus-like modulation on the repeats."),
    dly("BBD Delay S", "Analog", basic_delay(350, 20, 1000) + [
        mod_rate(0.8, 3), P("Mod Depth", 30, 4), knob("Spread", V(136), 0, 50, 15, 1, 5), sync(6), trail(7)],
        "A stereo bucket-brigade delay: dark, modulated repeats spread across both sides."),
    dly("Digital Delay M", "Digital", basic_delay(400) + [high_cut(20001, 3), sync(4), low_cut(19, 5), trail(6)],
        "A clean, precise digital delay. Repeats stay exactly like the original unless you cut them "
        "with the filters."),
    dly("Digital Delay S", "Digital", basic_delay(400) + [
        high_cut(20001, 3), low_cut(19, 4), lamp("Mode", 111, 1, 5), sync(6), trail(7)],
        "The stereo digital delay: pristine repeats in mono or stereo."),
    dly("Tape Delay M", "Tape", basic_delay(350, 50, 1000, 40) + [
        P("Bass", 50, 3), P("Treble", 50, 4), P("Wow", 20, 5), P("Flutter", 20, 6),
        knob("Head", V(47), 0, 3, 0, 1, 7), sync(8), trail(9)],
        "A vintage tape echo. Wow and Flutter bring the wobble of worn tape; Head selects the playback "
        "head."),
    dly("Tape Delay S", "Tape", basic_delay(350, 50, 1000, 40) + [
        P("Bass", 50, 3), P("Treble", 50, 4), P("Wow", 20, 5), P("Flutter", 20, 6),
        knob("Head", V(47), 0, 3, 1, 1, 7), knob("Spread", V(136), 0, 50, 20, 1, 8), P("Saturation", 30, 9),
        sync(10), trail(11)],
        "A stereo tape echo with tape saturation and spread between the sides."),
    dly("Dual Delay", "Digital", [
        mix(30, 0), delay_time(375, pid=1, name="Time 1"), P("Feedback 1", 30, 2),
        knob("Level 1", V(116), -61, 6, 0, 0.5, 3), delay_time(500, pid=4, name="Time 2"), P("Feedback 2", 30, 5),
        knob("Level 2", V(116), -61, 6, 0, 0.5, 6), knob("Pan 1", V(117), -50, 50, -50, 1, 7),
        knob("Pan 2", V(117), -50, 50, 50, 1, 8), high_cut(8000, 9), sync(10, "Sync 1"), sync(11, "Sync 2"),
        trail(12)],
        "Two independent delays, each with its own time, feedback, level and pan. Each time can follow "
        "the tempo on its own."),
    dly("Ping-Pong", "Digital", basic_delay(400) + [
        P("Width", 100, 3), high_cut(10000, 4), low_cut(80, 5), sync(6), trail(7)],
        "Repeats bounce between the left and right speakers."),
    dly("Sweep Delay", "Special", basic_delay(450) + [
        rate(0.5, 3, "Sweep Rate"), P("Sweep Depth", 50, 4), P("Resonance", 40, 5), sync(6),
        sync(7, "Sweep Sync"), trail(8)],
        "A delay whose repeats pass through a sweeping filter. Both the delay time and the sweep can "
        "follow the tempo."),
    dly("Tremolo Delay", "Special", basic_delay(400) + [
        knob("Trem Rate", V(156), 0.5, 15, 4, 0.1, 3), P("Trem Depth", 60, 4), lamp("Wave", 113, 0, 5),
        sync(6), sync(7, "Trem Sync"), trail(8)],
        "Repeats that pulse with a tremolo. Great for surf and ambient textures."),
    dly("Lo-Fi Delay", "Special", basic_delay(350) + [
        P("Bit Depth", 8, 3, lo=4, hi=16), P("Tone", 30, 4), P("Noise", 20, 5), sync(6), trail(7)],
        "Gritty, bit-crushed repeats like an old sampler or a broken radio."),
    dly("Ring Delay", "Special", basic_delay(400) + [
        knob("Ring Freq", V(35), 20, 2000, 300, 1, 3), P("Ring Mix", 50, 4), P("Tone", 50, 5), sync(6)],
        "A delay with a ring modulator on the repeats for metallic, sci-fi echoes."),
    dly("Reverse Delay", "Special", basic_delay(600, 100, 2000) + [P("Tone", 50, 3), sync(4), trail(5)],
        "Plays each phrase backwards, for the classic psychedelic backwards-guitar sound."),
    dly("Vintage Rack", "Digital", basic_delay(380) + [lamp("Mode", 27, 0, 3), P("Mod Depth", 30, 4), sync(5),
                                                       trail(6)],
        "An eighties rack delay with an optional chorus mode for glossy solo tones."),
    dly("Ambience 1", "Ambient", basic_delay(500, feedback=50) + [
        P("Diffusion", 60, 3), knob("Pre Delay", V(115), 0, 200, 20, 1, 4), P("Tone", 50, 5), sync(6), trail(7)],
        "A diffused delay that blurs into a reverb-like cloud."),
    dly("Ambience 2", "Ambient", basic_delay(600, feedback=55) + [
        P("Diffusion", 70, 3), knob("Pre Delay", V(115), 0, 200, 30, 1, 4), mod_rate(0.5, 5), sync(6), trail(7)],
        "A darker, modulated ambient delay for pads and swells."),
    infidelay("Infidelay 1", lambda pid: knob("Ducking", V(43), 0, 10, 0, 1, pid),
              "A four-tap delay. Each tap has its own level, pan and time, each synced on its own; "
              "Ducking lowers the repeats while you play."),
    infidelay("Infidelay 2", lambda pid: mod_rate(0.09, pid),
              "The four-tap delay with modulated repeats. Set Mod Rate above Off for a chorused echo "
              "pattern."),
    dly("Sweetie", "Digital", basic_delay(420) + [sync(3), P("Tone", 60, 4), trail(5)],
        "A sweet, simple delay with soft repeats for everyday use."),
    dly("Recaller", "Special", basic_delay(450) + [sync(3), lamp("Mode", 31, 1, 4), trail(5)],
        "A delay with three characters: Past is dark and worn, Present is clean, Future is bright and "
        "shimmering."),
    dly("Ekopress 80", "Tape", basic_delay(330, 50, 800) + [sync(3), P("Tone", 50, 4), trail(5)],
        "A compact tape echo, punchy and warm."),
    dly("Ekopress 900", "Tape", basic_delay(330, 50, 800) + [sync(3), P("Mod", 30, 4), trail(5)],
        "A larger tape echo with wobble for a vintage feel."),
    dly("Ekopress 999", "Tape", basic_delay(330, 50, 800) + [sync(3), list_knob("Rhythm", TEMPO, 4, 4), trail(5)],
        "The tape echo with a Rhythm control that sets the note value of the repeats."),
    dly("2290 Mod", "Digital", basic_delay(450) + [
        mod_rate(0.6, 3), P("Mod Depth", 30, 4), high_cut(12000, 5), low_cut(80, 6),
        knob("Spread", V(136), 0, 50, 10, 1, 7), lamp("Mode", 111, 1, 8), sync(9), trail(10)],
        "A studio-grade modulated delay in the style of a famous eighties rack unit."),
    dly("2290 Ducker", "Digital", basic_delay(450) + [
        knob("Duck Threshold", V(39), -60, 0, -30, 1, 3), knob("Ducking", V(43), 0, 10, 5, 1, 4),
        knob("Duck Release", V(64), 1, 1000, 200, 1, 5), high_cut(12000, 6), low_cut(80, 7),
        knob("Spread", V(136), 0, 50, 10, 1, 8), lamp("Mode", 111, 1, 9), sync(10), trail(11)],
        "A ducking delay: repeats stay quiet while you play and swell up when you stop."),
    dly("Slapback", "Analog", [mix(35), delay_time(90, 40, 200), P("Tone", 50), level()],
        "A single short echo for rockabilly and country. No feedback, just the slap."),
]


def reverb(name, classify, extra, description, decay=2.0, pre_delay=20, mix_default=30):
    widgets = [knob("Decay", "", 0.1, 20, decay, 0.1), knob("Pre Delay", V(115), 0, 200, pre_delay, 1)]
    return Algorithm(name, classify, widgets + extra + [high_cut(8000), low_cut(80), mix(mix_default), trail()],
                     description)


RVB = [
    reverb("Room", "Room", [P("Size", 40)], "A natural-sounding room: adds space without washing out "
           "the tone.", decay=0.8, pre_delay=5),
    reverb("Studio Room", "Room", [P("Diffusion", 60)], "A small, tight studio live room.", decay=0.6),
    reverb("Hall", "Hall", [P("Size", 70)], "A concert hall with a long, smooth tail.", decay=2.5),
    reverb("Mod Hall", "Hall", [mod_rate(0.5), P("Mod Depth", 30)],
           "A hall with a gently modulated tail that sounds wide and lush.", decay=3.0),
    reverb("Plate", "Plate", [P("Damping", 40)], "A studio plate reverb: bright, dense and smooth, "
           "great on leads.", decay=1.8),
    reverb("Spring", "Spring", [P("Dwell", 60), lamp("Tank", 6, 1)], "The drippy spring reverb of a "
           "classic combo amp. Turn up Dwell for surf.", decay=1.5, pre_delay=0),
    reverb("Church", "Hall", [P("Size", 90)], "A very large stone space with a long, dark decay.",
           decay=6.0, pre_delay=40),
    reverb("Shimmer", "Special", [lamp("Pitch", 133, 2), P("Shimmer", 50), lamp("Stereo", 111, 1)],
           "A reverb with pitch-shifted, shimmering octaves in the tail. Instant ambient pads.",
           decay=8.0, mix_default=40),
    reverb("Gated Reverb", "Special", [knob("Gate Time", V(150), 50, 1000, 300, 10),
                                       knob("Threshold", V(61), -90, 0, -40, 1)],
           "A big reverb cut off abruptly, the eighties drum sound applied to guitar.", decay=3.0),
    reverb("Cave", "Special", [P("Size", 80), lamp("Era", 31, 0)], "A dark cave with slow echoes "
           "inside the tail.", decay=5.0, pre_delay=60),
]

FX_SND = [
    Algorithm("Send Mono", "Send", [
        knob("Send Level", V(116), -61, 12, 0, 0.5), knob("Thru Level", V(116), -61, 12, 0, 0.5),
        lamp("Phase", 36)],
        "Sends the signal to an external pedal or device through the FX SEND jack, in mono. Thru Level "
        "sets what continues down the chain."),
    Algorithm("Send Stereo", "Send", [
        knob("Send Level", V(116), -61, 12, 0, 0.5), knob("Thru Level", V(116), -61, 12, -61, 0.5),
        lamp("Mode", 111, 1), lamp("Phase", 36)],
        "Sends the signal to external stereo gear. Mute Thru Level to route everything out."),
]

FX_RTN = [
    Algorithm("Return", "Return", [
        knob("Return Level", V(116), -61, 12, 0, 0.5), lamp("Input", 148, 2), lamp("Phase", 36), mix(100)],
        "Brings the signal of external gear back in through the FX RETURN jack. Input picks a mono or "
        "stereo return."),
    Algorithm("Return Blend", "Return", [
        knob("Return Level", V(116), -61, 12, 0, 0.5), knob("Dry Level", V(116), -61, 12, 0, 0.5),
        lamp("Input", 148, 0), knob("Balance", V(117), -50, 50, 0, 1)],
        "Mixes the returned signal with the dry chain for parallel external effects."),
]

FX_LOOP = [
    Algorithm("Series Loop", "Loop", [
        knob("Send Level", V(116), -61, 12, 0, 0.5), knob("Return Level", V(116), -61, 12, 0, 0.5),
        lamp("Phase", 36), switch("Trail", 0)],
        "Puts an external pedal in series at this point of the chain, through FX SEND and FX RETURN."),
    Algorithm("Parallel Loop", "Loop", [
        knob("Send Level", V(116), -61, 12, 0, 0.5), knob("Return Level", V(116), -61, 12, 0, 0.5),
        mix(50), lamp("Input", 148, 2), lamp("Phase", 36)],
        "Runs an external effect in parallel and blends it with the dry signal using Mix."),
]

VOL = [
    Algorithm("Volume Pedal", "Volume", [
        P("Pedal", 100), P("Min", 0), P("Max", 100), lamp("Curve", 151, 1)],
        "A volume pedal. Assign Pedal to an expression pedal; Curve sets how the volume follows the "
        "pedal's travel."),
    Algorithm("Volume", "Volume", [switch("Mute", 0), slider("Volume", 0, 100, 80, 1)],
        "A plain volume control for balancing patches, with a mute switch."),
    Algorithm("Gain Stage", "Volume", [knob("Gain", V(116), -61, 12, 0, 0.5), switch("Polarity", 0)],
        "A fine-grained level control in dB; turn fully down to mute."),
    Algorithm("Stereo Balance", "Volume", [knob("Balance", V(117), -50, 50, 0, 1), P("Width", 100)],
        "Balances the left and right channels and narrows the stereo image."),
]

CATALOGUE = {"DYN": DYN, "FREQ": FREQ, "WAH": WAH, "DRV": DRV, "AMP": AMP, "PRE AMP": PRE_AMP, "CAB": CAB,
             "IR": IR, "EQ": EQ, "MOD": MOD, "DLY": DLY, "RVB": RVB, "FX SND": FX_SND, "FX RTN": FX_RTN,
             "FX LOOP": FX_LOOP, "VOL": VOL}

# Every code the value formatter knows.
NO_RULE = {17, 19, 20, 21, 26, 28, 29, 37, 38, 46, 48, 51, 56, 67, 68, 71, 80, 83, 84, 85, 86, 89, 93, 94, 102,
           104, 110, 114, 118, 121, 122, 124, 125, 131, 132, 134, 135, 138}
KNOWN_CODES = {V(n) for n in range(158) if n not in NO_RULE} | {TEMPO}


def check(catalogue):
    used = set()
    for category, algorithms in catalogue.items():
        names = [a.name for a in algorithms]
        assert len(names) == len(set(names)), category
        for algo in algorithms:
            for w in algo.widgets:
                attrs = dict(w.attrs)
                code = attrs.get("Codeing")
                if code:
                    assert code in KNOWN_CODES, (algo.name, w.name, code)
                    used.add(code)
    missing = sorted(KNOWN_CODES - used)
    if missing:
        sys.exit("value codes used by no parameter: %s" % ", ".join(missing))
    assert len(CATALOGUE["IR"]) == FACTORY_IR_COUNT + USER_IR_COUNT


def main():
    for category in CATEGORIES:
        assign_codes(category, CATALOGUE[category])
    check(CATALOGUE)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "File")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "algorithm.xml"), "w", encoding="utf-8") as f:
        f.write(catalogue_xml(CATALOGUE))
    with open(os.path.join(folder, "description.xml"), "w", encoding="utf-8") as f:
        f.write(description_xml(CATALOGUE))
    total = sum(len(a) for a in CATALOGUE.values())
    print("%d categories, %d algorithms" % (len(CATEGORIES), total))
    for category in CATEGORIES:
        print("  %-8s %d" % (category, len(CATALOGUE[category])))


if __name__ == "__main__":
    main()
