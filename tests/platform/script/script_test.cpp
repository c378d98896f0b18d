/*
 * Feeds script text to parseScript and checks the commands that come back, or the message of the
 * ScriptError thrown. Good scripts are read by position: blank lines and comments make no command
 * but still count as lines, so index and line number drift apart. Bad scripts are kept in a table
 * of short texts, most with a single mistake, paired with how the message must begin. Nothing is
 * run here: pointer order, number ranges and unknown words are all refused while parsing.
 */
#include "platform/script/script.h"

#include <gtest/gtest.h>

using engine::Command;
using engine::parseScript;
using engine::ScriptError;

namespace {

TEST(Script, ReadsCommandsStringsAndComments) {
    auto s = parseScript(
        "# set-up\n"
        "seed 7\n"
        "\n"
        "pref set \"High Score\" -12   # a key with a blank\n"
        "state set LevelMode \"Story \\\"two\\\" \\\\ end\"\n"
        "wait 1.5\n"
        "call Canvas/Shop Button#1.Click\n"
        "call Door Door.Open @\"Studio/Front Door\"\n"
        "call Slider Slider.SetValue 0.25\n"
        "expect log \"  Text with blanks  \"\n"
        "pointer down 10 20\n"
        "scrub Customer/Arm 2\n"
        "pointer up\n",
        "t.script");
    // A fatal check, because the lines below index up to command 9 and would read past the end of
    // a shorter list.
    ASSERT_EQ(s.commands.size(), 11u);
    EXPECT_EQ(s.commands[0].kind, Command::Kind::Seed);
    EXPECT_EQ(s.commands[0].integer, 7);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].name, "High Score");
    EXPECT_EQ(s.commands[1].integer, -12);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].value, "Story \"two\" \\ end");
    EXPECT_DOUBLE_EQ(s.commands[3].number, 1.5);
    EXPECT_TRUE(s.commands[3].advancesTime());
    EXPECT_EQ(s.commands[4].member, "Button#1.Click");  // '#' inside a word is not a comment
    // The @ before the path makes the argument an object rather than text, and it is not part of
    // the stored path. The quotes let the path hold a blank.
    EXPECT_EQ(s.commands[5].arg.kind, engine::WrittenArg::Kind::Object);
    EXPECT_EQ(s.commands[5].arg.s, "Studio/Front Door");
    EXPECT_EQ(s.commands[6].arg.kind, engine::WrittenArg::Kind::Number);
    // Blanks at both ends of a quoted text are kept, so an expected log text can begin or end with
    // them.
    EXPECT_EQ(s.commands[7].name, "  Text with blanks  ");
    EXPECT_TRUE(s.commands[8].atPoint);
    EXPECT_FLOAT_EQ(s.commands[8].point.y, 20);
    EXPECT_EQ(s.commands[9].kind, Command::Kind::Scrub);
}

TEST(Script, ProblemsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Some texts pin down limits and the order of checks. 2147483648 is one more than a 32-bit
    // signed integer holds. 1e400 is too large for a double, so it counts as no number at all,
    // while 3e17 is read and then refused as above the limit. "scrub Arm 1e300" has no pressed
    // pointer either, yet the range message is expected: the number is checked before the
    // pointer's state.
    const Case cases[] = {
        {"wiat 5", "s.script:1: unknown command \"wiat\""},
        {"seed 1\nwait five", "s.script:2: wait: \"five\" is not a number"},
        {"wait -1", "s.script:1: wait: -1 is below 0"},
        {"\n\nexpect log \"no end", "s.script:3: unterminated string"},
        {"expect log \"a\"b", "s.script:1: expected a blank after the closing quote"},
        {"expect log \"bad \\q escape\"", "s.script:1: unknown escape \\q"},
        {"pref set Coins 2147483648", "s.script:1: pref set: 2147483648 is out of range"},
        {"pref set Coins 1.5", "s.script:1: pref set: \"1.5\" is not a whole number"},
        {"fps 0", "s.script:1: fps: 0 is out of range"},
        {"frames", "s.script:1: expected: frames N"},
        {"network maybe", "s.script:1: network: expected on or off"},
        {"expect active Door yes", "s.script:1: expect active: expected true or false"},
        {"expect colour Door red", "s.script:1: unknown expectation \"colour\""},
        {"call Door Open", "s.script:1: call: expected COMPONENT.OPERATION"},
        {"pointer up", "s.script:1: pointer up without a pointer down"},
        {"pointer down 1 2\npointer down 3 4", "s.script:2: pointer down while the pointer is already down"},
        {"scrub Arm 1", "s.script:1: scrub moves a pressed pointer"},
        {"\"seed\" 1", "s.script:1: a line starts with a command name"},
        {"call Door Door#x.Open", "s.script:1: call: expected COMPONENT.OPERATION"},
        // Values no frame count or clock can hold are a bad script, not a run of 0 frames or NaN time.
        {"wait 3e17", "s.script:1: wait: 3e17 is above 100000"},
        {"scrub Arm 1e300", "s.script:1: scrub: 1e300 is above 100000"},
        {"wait 100000.5", "s.script:1: wait: 100000.5 is above 100000"},
        {"timescale 1e39", "s.script:1: timescale: 1e39 is above 100"},
        {"wait 1e400", "s.script:1: wait: \"1e400\" is not a number"},
        {"pointer down 1 2\nscrub Arm 1e300", "s.script:2: scrub: 1e300 is above 100000"},
        {"pointer down 5e9 1", "s.script:1: pointer down PATH | pointer down X Y: 5e9 is above 1000000000"},
        {"ads skip", "s.script:1: unknown ads command \"skip\""},
        {"ads fill", "s.script:1: expected: ads fill|fail UNIT"},
        {"analytics off", "s.script:1: analytics: expected available or unavailable"},
        {"expect ad-request banana x", "s.script:1: unknown ad format \"banana\""},
        {"expect ad-request banner x npa", "s.script:1: expect ad-request: expected KEY=VALUE or none"},
        {"expect ad video", "s.script:1: unknown ad format \"video\""},
        {"expect banners big", "s.script:1: expect banners: unknown banner size \"big\""},
        {"expect banners none smart_banner", "s.script:1: expect banners: unknown banner size \"none\""},
    };
    for (const Case& c : cases) {
        try {
            parseScript(c.text, "s.script");
            // Reached only when parsing did not throw. It records the failure and the loop goes on
            // to the next text.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            // rfind with position 0 matches at the very start of the message or not at all, so
            // file and line must come first, while an entry may leave off the message's end.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << "for: " << c.text << "\n got: " << e.what();
        }
    }
}

TEST(Script, AdVerbsAndExpectationsOnTheRequestAndEventFiles) {
    // Neighbouring literals join into one script of thirteen lines, each giving one command, so
    // the index below is the line number less one.
    engine::Script s = parseScript(
        "ads fail house-a\nads close\nads watch\nanalytics unavailable\n"
        "expect ad-request interstitial house-a npa=1 \"x=a b\"\nexpect ad-request app_open house-b none\n"
        "expect ad-request banner house-c\nexpect ad-requests 3\nexpect ad none\nexpect event \"Game Play Level Number   1\"\n"
        "ads open\nexpect banners smart_banner medium_rectangle\nexpect banners none\n",
        "s.script");
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[10].kind, Command::Kind::AdsOpen);
    // The script names smart_banner first; the stored value has medium_rectangle first. Two
    // scripts that list the same sizes in a different order therefore compare equal.
    EXPECT_EQ(s.commands[11].value, "medium_rectangle smart_banner") << "in one order, however written";
    EXPECT_TRUE(s.commands[12].isExpectation());
    EXPECT_EQ(s.commands[12].value, "");
    EXPECT_EQ(s.commands[0].kind, Command::Kind::AdsFail);
    EXPECT_FALSE(s.commands[0].needsScene()) << "the unit can be set before the scene loads";
    EXPECT_EQ(s.commands[0].name, "house-a");
    // The flag holds the word after analytics: unavailable gives false.
    EXPECT_FALSE(s.commands[3].flag);
    const Command& r = s.commands[4];
    EXPECT_TRUE(r.isExpectation());
    EXPECT_EQ(r.value, "interstitial");
    // Three forms are told apart here. Written pairs are checked as listed, "none" sets
    // checkExtras with an empty list, and a request with nothing after the unit, command 6, leaves
    // checkExtras off.
    EXPECT_TRUE(r.checkExtras);
    // Each word is split at its equals sign into key and value. The quotes around the second one
    // keep "a b" together as one value.
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"npa", "1"}, {"x", "a b"}}));
    EXPECT_TRUE(s.commands[5].checkExtras);
    EXPECT_TRUE(s.commands[5].extras.empty());
    EXPECT_FALSE(s.commands[6].checkExtras);
    EXPECT_EQ(s.commands[7].integer, 3);
    EXPECT_EQ(s.commands[9].name, "Game Play Level Number   1");
}

// A file that cannot be opened throws the same type as a bad line, so a caller can catch both in
// one place.
TEST(Script, AMissingFileIsAScriptError) { EXPECT_THROW(engine::loadScript("/nonexistent/dir/x.script"), ScriptError); }

}  // namespace
