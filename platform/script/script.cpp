#include "platform/script/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ads/ad_network.h"

namespace engine {

namespace {

constexpr const char* kAdFormats = "interstitial, rewarded, rewarded_interstitial, banner, app_open";

struct Token {
    std::string text;
    bool quoted = false;
    bool objectRef = false;  // written @path or @"path"
};

class LineParser {
public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + message); }

    std::vector<Token> tokenize(std::string_view s) const {
        std::vector<Token> out;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r') {
                ++i;
                continue;
            }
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
                if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') fail("expected a blank after the closing quote");
            } else {
                size_t start = i;
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') {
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

    static bool wholeNumber(const std::string& s, int64_t& out) {
        if (s.empty()) return false;
        size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (i == s.size()) return false;
        for (size_t k = i; k < s.size(); ++k)
            if (s[k] < '0' || s[k] > '9') return false;
        errno = 0;
        long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno == ERANGE) return false;
        out = v;
        return true;
    }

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

    void count(const std::vector<Token>& t, size_t first, size_t min, size_t max, const char* usage) const {
        size_t n = t.size() - first;
        if (n < min || n > max) fail(std::string("expected: ") + usage);
    }

private:
    const std::string& file_;
    int line_;
};

using K = Command::Kind;

// Screen pixels far past any screen, yet well inside a float.
constexpr double kMaxPointerCoordinate = 1e9;

void parsePointerTarget(const LineParser& p, const std::vector<Token>& t, size_t at, Command& c, const char* usage) {
    p.count(t, at, 1, 2, usage);
    if (t.size() - at == 2) {
        double x = p.number(t[at], usage, -kMaxPointerCoordinate, kMaxPointerCoordinate);
        double y = p.number(t[at + 1], usage, -kMaxPointerCoordinate, kMaxPointerCoordinate);
        c.atPoint = true;
        c.point = Vec2(float(x), float(y));
    } else {
        c.name = t[at].text;
    }
}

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

Command parseLine(const LineParser& p, const std::vector<Token>& t) {
    Command c;
    const Token& head = t[0];
    if (head.quoted || head.objectRef) p.fail("a line starts with a command name, not \"" + head.text + "\"");
    const std::string& w = head.text;
    auto sub = [&](const char* usage) -> const std::string& {
        if (t.size() < 2 || t[1].quoted) p.fail(std::string("expected: ") + usage);
        return t[1].text;
    };

    if (w == "seed") {
        p.count(t, 1, 1, 1, "seed N");
        c.kind = K::Seed;
        c.integer = p.integer(t[1], "seed", 0, INT64_MAX);
    } else if (w == "fps") {
        p.count(t, 1, 1, 1, "fps N");
        c.kind = K::Fps;
        c.integer = p.integer(t[1], "fps", 1, kMaxFps);
    } else if (w == "network") {
        p.count(t, 1, 1, 1, "network on|off");
        c.kind = K::Network;
        c.flag = p.onOff(t[1], "network", "on", "off");
    } else if (w == "pref") {
        const std::string& s = sub("pref set KEY N | pref del KEY | pref clear | pref flush");
        if (s == "set") {
            p.count(t, 2, 2, 2, "pref set KEY N");
            c.kind = K::PrefSet;
            c.name = t[2].text;
            c.integer = p.integer(t[3], "pref set", INT32_MIN, INT32_MAX);
        } else if (s == "del") {
            p.count(t, 2, 1, 1, "pref del KEY");
            c.kind = K::PrefDel;
            c.name = t[2].text;
        } else if (s == "clear") {
            p.count(t, 2, 0, 0, "pref clear");
            c.kind = K::PrefClear;
        } else if (s == "flush") {
            p.count(t, 2, 0, 0, "pref flush");
            c.kind = K::PrefFlush;
        } else {
            p.fail("unknown pref command \"" + s + "\" (set, del, clear, flush)");
        }
    } else if (w == "state") {
        if (sub("state set MEMBER VALUE") != "set") p.fail("expected: state set MEMBER VALUE");
        p.count(t, 2, 2, 2, "state set MEMBER VALUE");
        c.kind = K::StateSet;
        c.name = t[2].text;
        c.value = t[3].text;
    } else if (w == "load") {
        p.count(t, 1, 1, 1, "load NAME|INDEX");
        c.kind = K::Load;
        c.name = t[1].text;
    } else if (w == "wait") {
        p.count(t, 1, 1, 1, "wait SECONDS");
        c.kind = K::Wait;
        c.number = p.number(t[1], "wait", 0, kMaxScriptSeconds);
    } else if (w == "frames") {
        p.count(t, 1, 1, 1, "frames N");
        c.kind = K::Frames;
        c.integer = p.integer(t[1], "frames", 0, kMaxFrames);
    } else if (w == "timescale") {
        p.count(t, 1, 1, 1, "timescale X");
        c.kind = K::TimeScale;
        c.number = p.number(t[1], "timescale", 0, kMaxTimeScale);
    } else if (w == "app") {
        p.count(t, 1, 1, 1, "app pause|resume");
        c.kind = p.onOff(t[1], "app", "pause", "resume") ? K::AppPause : K::AppResume;
    } else if (w == "call") {
        p.count(t, 1, 2, 3, "call PATH COMPONENT.OPERATION [ARG]");
        c.kind = K::Call;
        c.name = t[1].text;
        c.member = t[2].text;
        if (t[2].quoted || !parseMemberRef(c.member, c.operation))
            p.fail("call: expected COMPONENT.OPERATION or COMPONENT#N.OPERATION, found \"" + c.member + "\"");
        if (t.size() == 4) c.arg = parseCallArg(t[3]);
    } else if (w == "key") {
        p.count(t, 1, 1, 1, "key NAME");
        c.kind = K::Key;
        c.name = t[1].text;
    } else if (w == "pointer") {
        const std::string& s = sub("pointer down|move PATH | pointer down|move X Y | pointer up");
        if (s == "down") {
            c.kind = K::PointerDown;
            parsePointerTarget(p, t, 2, c, "pointer down PATH | pointer down X Y");
        } else if (s == "move") {
            c.kind = K::PointerMove;
            parsePointerTarget(p, t, 2, c, "pointer move PATH | pointer move X Y");
        } else if (s == "up") {
            p.count(t, 2, 0, 0, "pointer up");
            c.kind = K::PointerUp;
        } else {
            p.fail("unknown pointer command \"" + s + "\" (down, move, up)");
        }
    } else if (w == "click") {
        p.count(t, 1, 1, 1, "click PATH");
        c.kind = K::Click;
        c.name = t[1].text;
    } else if (w == "scrub") {
        p.count(t, 1, 2, 2, "scrub PATH SECONDS");
        c.kind = K::Scrub;
        c.name = t[1].text;
        c.number = p.number(t[2], "scrub", 0, kMaxScriptSeconds);
    } else if (w == "expect") {
        const std::string& s = sub("expect log|active|pref|state|scene ...");
        if (s == "log") {
            p.count(t, 2, 1, 1, "expect log \"TEXT\"");
            c.kind = K::ExpectLog;
            c.name = t[2].text;
        } else if (s == "active") {
            p.count(t, 2, 2, 2, "expect active PATH true|false");
            c.kind = K::ExpectActive;
            c.name = t[2].text;
            c.flag = p.onOff(t[3], "expect active", "true", "false");
        } else if (s == "pref") {
            p.count(t, 2, 2, 2, "expect pref KEY N|none");
            c.kind = K::ExpectPref;
            c.name = t[2].text;
            if (!t[3].quoted && t[3].text == "none")
                c.flag = true;
            else
                c.integer = p.integer(t[3], "expect pref", INT32_MIN, INT32_MAX);
        } else if (s == "state") {
            p.count(t, 2, 2, 2, "expect state MEMBER VALUE");
            c.kind = K::ExpectState;
            c.name = t[2].text;
            c.value = t[3].text;
        } else if (s == "scene") {
            p.count(t, 2, 1, 1, "expect scene NAME");
            c.kind = K::ExpectScene;
            c.name = t[2].text;
        } else if (s == "ad-request") {
            p.count(t, 2, 2, 64, "expect ad-request FORMAT UNIT [KEY=VALUE ...|none]");
            c.kind = K::ExpectAdRequest;
            AdFormat f;
            if (!adFormatNamed(t[2].text, f)) p.fail("unknown ad format \"" + t[2].text + "\" (" + kAdFormats + ")");
            c.value = t[2].text;
            c.name = t[3].text;
            if (t.size() > 4) {
                c.checkExtras = true;
                if (t.size() == 5 && !t[4].quoted && t[4].text == "none") return c;
                for (size_t k = 4; k < t.size(); ++k) {
                    size_t eq = t[k].text.find('=');
                    if (eq == std::string::npos || eq == 0) p.fail("expect ad-request: expected KEY=VALUE or none, found \"" + t[k].text + "\"");
                    c.extras.emplace_back(t[k].text.substr(0, eq), t[k].text.substr(eq + 1));
                }
            }
        } else if (s == "ad-requests" || s == "events") {
            p.count(t, 2, 1, 1, s == "events" ? "expect events N" : "expect ad-requests N");
            c.kind = s == "events" ? K::ExpectEvents : K::ExpectAdRequests;
            c.integer = p.integer(t[2], ("expect " + s).c_str(), 0, INT32_MAX);
        } else if (s == "ad") {
            p.count(t, 2, 1, 1, "expect ad FORMAT|none");
            c.kind = K::ExpectAd;
            AdFormat f;
            if (t[2].text != "none" && !adFormatNamed(t[2].text, f))
                p.fail("unknown ad format \"" + t[2].text + "\" (" + kAdFormats + ", none)");
            c.value = t[2].text;
        } else if (s == "event") {
            p.count(t, 2, 1, 1, "expect event \"NAME\"");
            c.kind = K::ExpectEvent;
            c.name = t[2].text;
        } else {
            p.fail("unknown expectation \"" + s + "\" (log, active, pref, state, scene, ad-request, ad-requests, ad, event, events)");
        }
    } else if (w == "ads") {
        const std::string& s = sub("ads fill|fail UNIT | ads close | ads watch");
        if (s == "fill" || s == "fail") {
            p.count(t, 2, 1, 1, "ads fill|fail UNIT");
            c.kind = s == "fill" ? K::AdsFill : K::AdsFail;
            c.name = t[2].text;
        } else if (s == "close" || s == "watch") {
            p.count(t, 2, 0, 0, s == "close" ? "ads close" : "ads watch");
            c.kind = s == "close" ? K::AdsClose : K::AdsWatch;
        } else {
            p.fail("unknown ads command \"" + s + "\" (fill, fail, close, watch)");
        }
    } else if (w == "analytics") {
        p.count(t, 1, 1, 1, "analytics available|unavailable");
        c.kind = K::AnalyticsAnswer;
        c.flag = p.onOff(t[1], "analytics", "available", "unavailable");
    } else if (w == "dump") {
        p.count(t, 1, 0, 1, "dump [PATH]");
        c.kind = K::Dump;
        if (t.size() == 2) c.name = t[1].text;
    } else if (w == "screenshot") {
        p.count(t, 1, 1, 1, "screenshot FILE");
        c.kind = K::Screenshot;
        c.name = t[1].text;
    } else {
        p.fail("unknown command \"" + w + "\"");
    }
    return c;
}

std::string trimmed(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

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

bool Command::isExpectation() const {
    return kind == K::ExpectLog || kind == K::ExpectActive || kind == K::ExpectPref || kind == K::ExpectState || kind == K::ExpectScene ||
           kind == K::ExpectAdRequest || kind == K::ExpectAdRequests || kind == K::ExpectAd || kind == K::ExpectEvent || kind == K::ExpectEvents;
}

Script parseScript(std::string_view text, const std::string& fileName) {
    Script script;
    script.file = fileName;
    bool pressed = false;  // the pointer's state is known from the script alone
    int line = 0;
    size_t pos = 0;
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
        c.source = trimmed(raw);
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

Script loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot open the script");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw ScriptError(path + ": cannot read the script");
    return parseScript(ss.str(), path);
}

}  // namespace engine
