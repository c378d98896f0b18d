/*
 * Turns script text into a checked list of commands, one per line, before any of them is carried
 * out. parseScript cuts the text into lines; for each, LineParser splits the line into tokens,
 * findSyntax picks the matching row of kSyntax, and parseLine checks the word count, fills the
 * Command's fields through readArg and then calls the row's finish function for what the table
 * can't express. A problem in a line goes through LineParser::fail, which throws, so no partial
 * Script is returned. The one state carried from line to line is whether the pointer is pressed.
 */
#include "platform/script/script.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/ads/ad_network.h"
#include "platform/core/read_file.h"

namespace engine {

namespace {

// Printed in error messages only: adFormatNamed decides what is accepted, so a format added there
// has to be added to this text by hand.
constexpr const char* kAdFormats = "interstitial, rewarded, rewarded_interstitial, banner, app_open";

// One word of a line with its quotes, escapes and leading @ already taken off; the flags keep what
// the text no longer shows. Thus 3 and "3" have the same text, but only the first passes as a
// number.
struct Token {
    std::string text;
    bool quoted = false;
    bool objectRef = false;  // written @path or @"path"
};

// Splits one line into tokens and reads typed values out of them. The static readers return false
// on a mismatch, so parseCallArg can try one after the other; the member readers throw.
class LineParser {
public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + message); }

    // Blanks separate tokens and quotes hold them together. A blank or comment-only line gives an
    // empty vector, which parseScript skips. For example, call @"A B" X#1.Y # note gives call,
    // then A B with objectRef set, then X#1.Y.
    std::vector<Token> tokenize(std::string_view s) const {
        std::vector<Token> out;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r') {
                ++i;
                continue;
            }
            // Tested only where a token would start, so a # inside a word stays part of it;
            // Type#1.Operation depends on this.
            if (s[i] == '#') break;  // a comment runs to the end of the line
            Token t;
            if (s[i] == '@') {
                t.objectRef = true;
                ++i;
            }
            if (i < s.size() && s[i] == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    char c = s[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\') {
                        if (i >= s.size()) break;
                        char e = s[i++];
                        if (e == '"' || e == '\\')
                            t.text += e;
                        else if (e == 't')
                            t.text += '\t';
                        else
                            fail(std::string("unknown escape \\") + e + " in a string (use \\\" or \\\\)");
                    } else {
                        t.text += c;
                    }
                }
                if (!closed) fail("unterminated string");
                // Without this, "a"b would silently become two tokens, a and b.
                if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') fail("expected a blank after the closing quote");
            } else {
                size_t start = i;
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') {
                    // KEY="a b" is refused here; "KEY=a b" is the accepted form and arrives as one
                    // token.
                    if (s[i] == '"') fail("a quote inside a word: put the whole value in quotes");
                    ++i;
                }
                t.text = std::string(s.substr(start, i - start));
                if (t.objectRef && t.text.empty()) fail("'@' needs an object path after it");
            }
            out.push_back(std::move(t));
        }
        return out;
    }

    // Accepts an optional sign and then digits only, so 3.0 and a lone minus are refused before
    // strtoll could read a part of them. out is written only on success.
    static bool wholeNumber(const std::string& s, int64_t& out) {
        if (s.empty()) return false;
        size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (i == s.size()) return false;
        for (size_t k = i; k < s.size(); ++k)
            if (s[k] < '0' || s[k] > '9') return false;
        // strtoll reports overflow through errno but doesn't clear it on success, so a leftover
        // ERANGE would make a good number look too large.
        errno = 0;
        long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno == ERANGE) return false;
        out = v;
        return true;
    }

    // The character filter keeps out words strtod would take, such as inf, nan and 0x10. The rest
    // must still be read to its end: 1-2 stops at the minus and fails, and 1e999 fails because it
    // overflows to infinity.
    static bool decimal(const std::string& s, double& out) {
        if (s.empty()) return false;
        for (char c : s)
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (*end != '\0' || !std::isfinite(v)) return false;
        out = v;
        return true;
    }

    // Reads a whole number from min to max, both included, or throws. what opens the message, for
    // example: fps: 0 is out of range (1 to 1000).
    int64_t integer(const Token& t, const char* what, int64_t min, int64_t max) const {
        int64_t v = 0;
        if (t.quoted || !wholeNumber(t.text, v)) fail(std::string(what) + ": \"" + t.text + "\" is not a whole number");
        if (v < min || v > max)
            fail(std::string(what) + ": " + t.text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        return v;
    }

    // Bounded on both sides: a value past what a run can step (frame counts, a float game clock) is a bad
    // script, not a silent zero-frame wait or a NaN clock.
    double number(const Token& t, const char* what, double min, double max) const {
        double v = 0;
        if (t.quoted || !decimal(t.text, v)) fail(std::string(what) + ": \"" + t.text + "\" is not a number");
        if (v < min) fail(std::string(what) + ": " + t.text + " is below " + std::to_string(int64_t(min)));
        if (v > max) fail(std::string(what) + ": " + t.text + " is above " + std::to_string(int64_t(max)));
        return v;
    }

    bool onOff(const Token& t, const char* what, const char* yes, const char* no) const {
        if (!t.quoted && t.text == yes) return true;
        if (!t.quoted && t.text == no) return false;
        fail(std::string(what) + ": expected " + yes + " or " + no + ", found \"" + t.text + "\"");
    }

    // Checks the number of words from index first on. The subtraction is unsigned, so t must hold
    // at least first tokens; findSyntax has ensured that before parseLine calls this.
    void count(const std::vector<Token>& t, size_t first, size_t min, size_t max, const char* usage) const {
        size_t n = t.size() - first;
        if (n < min || n > max) fail(std::string("expected: ") + usage);
    }

private:
    // Held by reference, so the name must outlive the parser; parseScript passes its own fileName,
    // which lasts for the whole loop.
    const std::string& file_;
    int line_;
};

using K = Command::Kind;
using Tokens = std::vector<Token>;

// Screen pixels far past any screen, yet well inside a float.
constexpr double kMaxPointerCoordinate = 1e9;

// A word after a command's name: the field it fills and what it may be.
struct Arg {
    // The type also decides the Command field: Text writes through `field`, Integer and Number
    // write their namesakes, Choice writes flag, the ad formats write value, and PrefValue writes
    // flag or integer. None stores nothing and leaves the word to finish.
    enum class Type { None, Text, Integer, Number, Choice, PrefValue, AdFormat, AdFormatOrNone };
    Type type = Type::None;
    std::string Command::*field = nullptr;  // Text
    int64_t lowest = 0, highest = 0;        // Integer
    double least = 0, most = 0;             // Number
    const char* yes = nullptr;              // Choice: `yes` sets the flag, `no` clears it
    const char* no = nullptr;
};

constexpr Arg text(std::string Command::*field) { return {.type = Arg::Type::Text, .field = field}; }
constexpr Arg integer(int64_t lowest, int64_t highest) { return {.type = Arg::Type::Integer, .lowest = lowest, .highest = highest}; }
constexpr Arg number(double least, double most) { return {.type = Arg::Type::Number, .least = least, .most = most}; }
constexpr Arg choice(const char* yes, const char* no) { return {.type = Arg::Type::Choice, .yes = yes, .no = no}; }
constexpr Arg prefValue() { return {.type = Arg::Type::PrefValue}; }  // N, or none for a key that must be absent
constexpr Arg adFormat(bool orNone) { return {.type = orNone ? Arg::Type::AdFormatOrNone : Arg::Type::AdFormat}; }

// What a command's words do beyond filling fields, run once they are read.
using Finish = void (*)(const LineParser&, const Tokens&, const char* usage, Command&);

// One command as written: its name (and second word, for the grouped ones such as "pref set"), how many
// words follow, and the fields the first of them fill; a word the line leaves out keeps its default.
struct Syntax {
    const char* name;
    const char* sub;
    K kind;
    const char* usage;
    size_t fewest, most;
    std::array<Arg, 2> args{};
    Finish finish = nullptr;
};

// Commands written with a second word: what a line is told when that word is missing or unknown.
struct Group {
    const char* name;
    const char* usage;
    const char* unknown;  // followed by the word and the group's words; none: the usage again
};

// Works out the kind of a call's argument from how it is written; a word fitting no other kind
// becomes a string, so nothing fails here. Quoting is tested early, so "true" and "3" stay
// strings. 3 would also pass as a decimal, so whole numbers are tried first, while one too large
// for 64 bits falls through to Number.
WrittenArg parseCallArg(const Token& t) {
    using A = WrittenArg::Kind;
    WrittenArg a;
    int64_t i = 0;
    double f = 0;
    if (t.objectRef) {
        a.kind = A::Object;
        a.s = t.text;
    } else if (t.quoted) {
        a.kind = A::String;
        a.s = t.text;
    } else if (t.text == "true" || t.text == "false") {
        a.kind = A::Bool;
        a.b = t.text == "true";
    } else if (LineParser::wholeNumber(t.text, i)) {
        a.kind = A::Int;
        a.i = i;
        a.f = double(i);
    } else if (LineParser::decimal(t.text, f)) {
        a.kind = A::Number;
        a.f = f;
    } else {
        a.kind = A::String;
        a.s = t.text;
    }
    return a;
}

// The words are t[1] the path, t[2] the member and t[3] the optional argument. readArg has already
// copied t[2] into c.member, which is parsed here, so a malformed name is reported before the
// script runs.
void finishCall(const LineParser& p, const Tokens& t, const char*, Command& c) {
    if (t[2].quoted || !parseMemberRef(c.member, c.operation))
        p.fail("call: expected COMPONENT.OPERATION or COMPONENT#N.OPERATION, found \"" + c.member + "\"");
    if (t.size() == 4) c.arg = parseCallArg(t[3]);
}

// The table has a single row for app, with AppPause standing in for both words; the real kind is
// settled here.
void finishApp(const LineParser& p, const Tokens& t, const char*, Command& c) {
    c.kind = p.onOff(t[1], "app", "pause", "resume") ? K::AppPause : K::AppResume;
}

// pointer down|move PATH, or X Y on the screen.
void finishPointer(const LineParser& p, const Tokens& t, const char* usage, Command& c) {
    if (t.size() == 4) {
        double x = p.number(t[2], usage, -kMaxPointerCoordinate, kMaxPointerCoordinate);
        double y = p.number(t[3], usage, -kMaxPointerCoordinate, kMaxPointerCoordinate);
        c.atPoint = true;
        c.point = Vec2(float(x), float(y));
    } else {
        c.name = t[2].text;
    }
}

// The extras an ad request must carry exactly; a lone none: it carries none.
void finishAdRequest(const LineParser& p, const Tokens& t, const char*, Command& c) {
    if (t.size() <= 4) return;
    c.checkExtras = true;
    if (t.size() == 5 && !t[4].quoted && t[4].text == "none") return;
    for (size_t k = 4; k < t.size(); ++k) {
        // The first = splits, so a=b=c gives the key a and the value b=c, and a= gives an empty
        // value. A leading =, which would mean an empty key, is refused.
        size_t eq = t[k].text.find('=');
        if (eq == std::string::npos || eq == 0) p.fail("expect ad-request: expected KEY=VALUE or none, found \"" + t[k].text + "\"");
        c.extras.emplace_back(t[k].text.substr(0, eq), t[k].text.substr(eq + 1));
    }
}

// The banners that must be on screen: their sizes in any order, or none; kept sorted in `value`.
void finishBanners(const LineParser& p, const Tokens& t, const char* usage, Command& c) {
    std::vector<std::string> sizes;
    for (size_t k = 2; k < t.size(); ++k) {
        const std::string& w = t[k].text;
        // none counts only when alone; value then stays empty, which stands for no banners. Next
        // to a size it falls through to the check below and is refused.
        if (w == "none" && t.size() == 3) return;
        if (w != adSizeName(AdSize::SmartBanner) && w != adSizeName(AdSize::MediumRectangle))
            p.fail("expect banners: unknown banner size \"" + w + "\" (smart_banner, medium_rectangle, or none alone); " + usage);
        sizes.push_back(w);
    }
    // Sorting makes the order in the script irrelevant: smart_banner medium_rectangle is stored as
    // medium_rectangle smart_banner. Repeats are kept, so a size named twice appears twice in
    // value.
    std::sort(sizes.begin(), sizes.end());
    for (const std::string& w : sizes) c.value += (c.value.empty() ? "" : " ") + w;
}

// A name listed here needs a second word in every kSyntax row that carries it, because findSyntax
// reads sub as a string for each of them. The usage text is shown when that word is missing or
// quoted.
constexpr Group kGroups[] = {
    {"pref", "pref set KEY N | pref del KEY | pref clear | pref flush", "unknown pref command"},
    {"state", "state set MEMBER VALUE", nullptr},
    {"pointer", "pointer down|move PATH | pointer down|move X Y | pointer up", "unknown pointer command"},
    {"expect", "expect log|active|pref|state|scene ...", "unknown expectation"},
    {"ads", "ads fill|fail UNIT | ads close | ads watch | ads open", "unknown ads command"},
};

// A group's words are listed, when one is unknown, in the order they stand here.
constexpr Syntax kSyntax[] = {
    {"seed", nullptr, K::Seed, "seed N", 1, 1, {integer(0, INT64_MAX)}},
    {"fps", nullptr, K::Fps, "fps N", 1, 1, {integer(1, kMaxFps)}},
    {"network", nullptr, K::Network, "network on|off", 1, 1, {choice("on", "off")}},
    {"pref", "set", K::PrefSet, "pref set KEY N", 2, 2, {text(&Command::name), integer(INT32_MIN, INT32_MAX)}},
    {"pref", "del", K::PrefDel, "pref del KEY", 1, 1, {text(&Command::name)}},
    {"pref", "clear", K::PrefClear, "pref clear", 0, 0},
    {"pref", "flush", K::PrefFlush, "pref flush", 0, 0},
    {"state", "set", K::StateSet, "state set MEMBER VALUE", 2, 2, {text(&Command::name), text(&Command::value)}},
    {"load", nullptr, K::Load, "load NAME|INDEX", 1, 1, {text(&Command::name)}},
    {"wait", nullptr, K::Wait, "wait SECONDS", 1, 1, {number(0, kMaxScriptSeconds)}},
    {"frames", nullptr, K::Frames, "frames N", 1, 1, {integer(0, kMaxFrames)}},
    {"timescale", nullptr, K::TimeScale, "timescale X", 1, 1, {number(0, kMaxTimeScale)}},
    {"app", nullptr, K::AppPause, "app pause|resume", 1, 1, {}, finishApp},
    {"call", nullptr, K::Call, "call PATH COMPONENT.OPERATION [ARG]", 2, 3, {text(&Command::name), text(&Command::member)}, finishCall},
    {"key", nullptr, K::Key, "key NAME", 1, 1, {text(&Command::name)}},
    {"pointer", "down", K::PointerDown, "pointer down PATH | pointer down X Y", 1, 2, {}, finishPointer},
    {"pointer", "move", K::PointerMove, "pointer move PATH | pointer move X Y", 1, 2, {}, finishPointer},
    {"pointer", "up", K::PointerUp, "pointer up", 0, 0},
    {"click", nullptr, K::Click, "click PATH", 1, 1, {text(&Command::name)}},
    {"scrub", nullptr, K::Scrub, "scrub PATH SECONDS", 2, 2, {text(&Command::name), number(0, kMaxScriptSeconds)}},
    {"expect", "log", K::ExpectLog, "expect log \"TEXT\"", 1, 1, {text(&Command::name)}},
    {"expect", "active", K::ExpectActive, "expect active PATH true|false", 2, 2, {text(&Command::name), choice("true", "false")}},
    {"expect", "pref", K::ExpectPref, "expect pref KEY N|none", 2, 2, {text(&Command::name), prefValue()}},
    {"expect", "state", K::ExpectState, "expect state MEMBER VALUE", 2, 2, {text(&Command::name), text(&Command::value)}},
    {"expect", "scene", K::ExpectScene, "expect scene NAME", 1, 1, {text(&Command::name)}},
    {"expect",
     "ad-request",
     K::ExpectAdRequest,
     "expect ad-request FORMAT UNIT [KEY=VALUE ...|none]",
     2,
     64,
     {adFormat(false), text(&Command::name)},
     finishAdRequest},
    {"expect", "ad-requests", K::ExpectAdRequests, "expect ad-requests N", 1, 1, {integer(0, INT32_MAX)}},
    {"expect", "ad", K::ExpectAd, "expect ad FORMAT|none", 1, 1, {adFormat(true)}},
    {"expect", "banners", K::ExpectBanners, "expect banners SIZE...|none", 1, 2, {}, finishBanners},
    {"expect", "event", K::ExpectEvent, "expect event \"NAME\"", 1, 1, {text(&Command::name)}},
    {"expect", "events", K::ExpectEvents, "expect events N", 1, 1, {integer(0, INT32_MAX)}},
    {"ads", "fill", K::AdsFill, "ads fill|fail UNIT", 1, 1, {text(&Command::name)}},
    {"ads", "fail", K::AdsFail, "ads fill|fail UNIT", 1, 1, {text(&Command::name)}},
    {"ads", "close", K::AdsClose, "ads close", 0, 0},
    {"ads", "watch", K::AdsWatch, "ads watch", 0, 0},
    {"ads", "open", K::AdsOpen, "ads open", 0, 0},
    {"analytics", nullptr, K::AnalyticsAnswer, "analytics available|unavailable", 1, 1, {choice("available", "unavailable")}},
    {"dump", nullptr, K::Dump, "dump [PATH]", 0, 1, {text(&Command::name)}},
    {"screenshot", nullptr, K::Screenshot, "screenshot FILE", 1, 1, {text(&Command::name)}},
};

void readArg(const LineParser& p, const Arg& a, const Token& t, const std::string& what, Command& c) {
    using T = Arg::Type;
    AdFormat format;
    switch (a.type) {
        case T::None: break;
        case T::Text: c.*a.field = t.text; break;
        case T::Integer: c.integer = p.integer(t, what.c_str(), a.lowest, a.highest); break;
        case T::Number: c.number = p.number(t, what.c_str(), a.least, a.most); break;
        case T::Choice: c.flag = p.onOff(t, what.c_str(), a.yes, a.no); break;
        // none sets flag, meaning the key must be absent, and leaves integer at 0; a number leaves
        // flag false. A comparison therefore has to look at flag first.
        case T::PrefValue:
            if (!t.quoted && t.text == "none")
                c.flag = true;
            else
                c.integer = p.integer(t, what.c_str(), INT32_MIN, INT32_MAX);
            break;
        case T::AdFormat:
            if (!adFormatNamed(t.text, format)) p.fail("unknown ad format \"" + t.text + "\" (" + kAdFormats + ")");
            c.value = t.text;
            break;
        case T::AdFormatOrNone:
            if (t.text != "none" && !adFormatNamed(t.text, format))
                p.fail("unknown ad format \"" + t.text + "\" (" + kAdFormats + ", none)");
            c.value = t.text;
            break;
    }
}

// Returns the row for the command or throws, never null, which parseLine relies on when it
// dereferences the result. Names outside kGroups match on the first word alone. For a group, the
// words of the rows passed over are gathered on the way, so pref foo ends in: unknown pref command
// "foo" (set, del, clear, flush).
const Syntax* findSyntax(const LineParser& p, const Tokens& t) {
    const std::string& name = t[0].text;
    const Group* group = nullptr;
    for (const Group& g : kGroups)
        if (name == g.name) group = &g;
    if (!group) {
        for (const Syntax& s : kSyntax)
            if (name == s.name) return &s;
        p.fail("unknown command \"" + name + "\"");
    }
    if (t.size() < 2 || t[1].quoted) p.fail(std::string("expected: ") + group->usage);
    const std::string& sub = t[1].text;
    std::string words;
    for (const Syntax& s : kSyntax) {
        if (name != s.name) continue;
        if (sub == s.sub) return &s;
        words += (words.empty() ? "" : ", ") + std::string(s.sub);
    }
    if (!group->unknown) p.fail(std::string("expected: ") + group->usage);
    p.fail(std::string(group->unknown) + " \"" + sub + "\" (" + words + ")");
}

Command parseLine(const LineParser& p, const Tokens& t) {
    const Token& head = t[0];
    if (head.quoted || head.objectRef) p.fail("a line starts with a command name, not \"" + head.text + "\"");
    const Syntax& s = *findSyntax(p, t);
    size_t at = s.sub ? 2 : 1;
    // Has to come before the fields and finish functions, which index t on the strength of this
    // count.
    p.count(t, at, s.fewest, s.most, s.usage);
    Command c;
    c.kind = s.kind;
    const std::string what = s.sub ? std::string(s.name) + " " + s.sub : std::string(s.name);
    // Stops at the shorter of the two lists: a lone dump leaves name empty, and words past args
    // are left to finish.
    for (size_t k = 0; k < s.args.size() && at + k < t.size(); ++k) readArg(p, s.args[k], t[at + k], what, c);
    // Runs last because finishCall reads c.member, which readArg has just set.
    if (s.finish) s.finish(p, t, s.usage, c);
    return c;
}

std::string trimmed(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

// Lists the commands that can run before a scene is open; other kinds, including ones added later,
// count as needing one. Dropping a kind from the list would load the start scene before, say, a
// seed or state set meant to come first.
bool Command::needsScene() const {
    switch (kind) {
        case K::Seed:
        case K::Fps:
        case K::Network:
        case K::PrefSet:
        case K::PrefDel:
        case K::PrefClear:
        case K::PrefFlush:
        case K::StateSet:
        case K::Load:
        case K::TimeScale:
        case K::ExpectPref:
        case K::ExpectState:
        case K::AdsFill:
        case K::AdsFail:
        case K::AnalyticsAnswer: return false;
        default: return true;
    }
}

// Unlike in needsScene, a new kind counts as no expectation until it is added here by hand.
bool Command::isExpectation() const {
    return kind == K::ExpectLog || kind == K::ExpectActive || kind == K::ExpectPref || kind == K::ExpectState || kind == K::ExpectScene ||
           kind == K::ExpectAdRequest || kind == K::ExpectAdRequests || kind == K::ExpectAd || kind == K::ExpectBanners ||
           kind == K::ExpectEvent || kind == K::ExpectEvents;
}

Script parseScript(std::string_view text, const std::string& fileName) {
    Script script;
    script.file = fileName;
    bool pressed = false;  // the pointer's state is known from the script alone
    int line = 0;
    size_t pos = 0;
    // Uses <= so that the piece after the last newline is visited too, even if it is empty; a
    // final line without a newline is read like the others.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        LineParser p(fileName, line);
        std::vector<Token> tokens = p.tokenize(raw);
        if (tokens.empty()) {
            if (end == text.size()) break;
            continue;
        }
        Command c = parseLine(p, tokens);
        c.line = line;
        // The raw line is kept rather than rebuilt from tokens, so quotes, escapes and a trailing
        // comment show up as written.
        c.source = trimmed(raw);
        // Follows the pointer through the script in order: down, scrub, up, click passes, while
        // down, click fails on the click. pointer move is accepted in either state, and a script
        // may end with the pointer still down.
        switch (c.kind) {
            case K::PointerDown:
                if (pressed) p.fail("pointer down while the pointer is already down (pointer up first)");
                pressed = true;
                break;
            case K::PointerUp:
                if (!pressed) p.fail("pointer up without a pointer down");
                pressed = false;
                break;
            case K::Click:
                if (pressed) p.fail("click while the pointer is down (pointer up first)");
                break;
            case K::Scrub:
                if (!pressed) p.fail("scrub moves a pressed pointer: pointer down first");
                break;
            default: break;
        }
        script.commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return script;
}

// Reads the file and parses it, using path as the file name in messages. A failure to read has no
// line to name, so it is thrown directly rather than through LineParser::fail.
Script loadScript(const std::string& path) {
    std::string text;
    switch (readFile(path, text)) {
        case FileRead::CannotOpen: throw ScriptError(path + ": cannot open the script");
        case FileRead::CannotRead:
        case FileRead::TooLarge: throw ScriptError(path + ": cannot read the script");
        case FileRead::Ok: break;
    }
    return parseScript(text, path);
}

}  // namespace engine
