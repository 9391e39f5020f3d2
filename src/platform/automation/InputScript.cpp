/*
 * Turns script text into events sorted by frame and hands them out one frame at a time. Parse cuts
 * the text into lines, and a LineParser for each line checks the fields and appends events to one
 * shared vector. After sorting, ResolveState walks them in play order, because touch kinds and
 * release positions depend on earlier frames. All of this works on locals that replace the members
 * only at the end, so a mistake leaves the loaded script as it was. EventsAt depends on the sorted
 * order.
 */
#include "platform/automation/InputScript.h"

#include "platform/core/Log.h"

#include "platform/core/ParseNumber.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "platform/services/TextFile.h"

namespace hm {
namespace {

using Kind = ScriptEvent::Kind;

// Counting '\r' as blank lets files with CRLF line ends parse like the rest. '\n' is absent
// because Parse has already cut the text there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The fields are views into the line, so the script text must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave i equal to start, so no empty field is added and a blank line
        // gives an empty list.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}


// The whole field must be a number: "12x", "+5" and an empty field all fail. The 64-bit result
// lets a caller tell a number past INT_MAX from text that is no number.
std::optional<int64_t> ParseWhole(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseNonNegativeInt(std::string_view text) {
    auto value = ParseWhole(text);
    if (!value || *value < 0 || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

// Keeps infinity and NaN out of event positions, whatever ParseFloat lets through.
std::optional<float> ParseCoordinate(std::string_view text) {
    auto value = ParseFloat(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Folds only ASCII letters, so the result does not depend on the locale; other characters must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Names as SDL_GetKeyName spells them, so the engine can hand them straight
// to SDL_GetKeyFromName.
const std::vector<std::string>& KeyNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {
            "Return", "Escape", "Backspace", "Tab", "Space", "Delete", "Insert", "Home", "End",
            "PageUp", "PageDown", "Left", "Right", "Up", "Down", "CapsLock", "PrintScreen",
            "ScrollLock", "Pause", "Numlock", "Menu", "Application",
            "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
            "Left GUI", "Right GUI",
            "Keypad Enter", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad .",
            "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
        };
        for (char c = 'A'; c <= 'Z'; ++c) list.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) {
            list.emplace_back(1, c);
            list.push_back(std::string("Keypad ") + c);
        }
        for (int f = 1; f <= 24; ++f) list.push_back("F" + std::to_string(f));
        return list;
    }();
    return names;
}

// Returns the listed spelling, not the script's: "left shift" becomes "Left Shift".
std::optional<std::string> CanonicalKeyName(std::string_view name) {
    for (const std::string& known : KeyNames()) {
        if (EqualsIgnoreCase(known, name)) return known;
    }
    return std::nullopt;
}

struct Arity {
    std::string_view verb;
    size_t count;
    std::string_view what;  // shown in the error, e.g. "2 numbers (X Y)"
};

// The verb key is not here because its name may span several fields; CheckArity handles it apart.
// A verb added to this table also needs a branch in Emit, whose last else treats what remains as
// quit.
constexpr Arity kArities[] = {
    {"down", 2, "2 numbers (X Y)"},
    {"move", 2, "2 numbers (X Y)"},
    {"tap", 2, "2 numbers (X Y)"},
    {"swipe", 5, "5 numbers (X1 Y1 X2 Y2 N)"},
    {"click", 1, "1 name (NAME)"},
    {"touch", 3, "3 numbers (ID X Y)"},
    {"lift", 1, "1 number (ID)"},
    {"up", 0, ""},
    {"quit", 0, ""},
};

// Turns one line's fields into events; fills `error` (without the location
// prefix) and returns false on a mistake.
class LineParser {
public:
    // Keeps a reference to the event vector, which must outlive the parser.
    LineParser(int lineNumber, std::vector<ScriptEvent>& out) : lineNumber(lineNumber), out(out) {}

    // Needs at least one field; the caller skips blank lines. The frame is checked first, then the
    // verb and argument count, and only then are the arguments read. On failure some events may
    // already be in the vector, so the caller must drop it.
    bool Parse(const std::vector<std::string_view>& fields, std::string& error, int& lastFrame) {
        auto frame = ParseNonNegativeInt(fields[0]);
        if (!frame) {
            // Parsed again only to pick the message: 3000000000 is reported as too large, while -1
            // or "abc" is reported as not a non-negative whole number.
            auto whole = ParseWhole(fields[0]);
            error = (whole && *whole > INT_MAX)
                        ? "frame " + std::string(fields[0]) + " is too large (at most " + std::to_string(INT_MAX) + ")"
                        : "frame must be a non-negative whole number, got " + Quote(fields[0]);
            return false;
        }
        if (fields.size() < 2) {
            error = "missing verb after frame " + std::string(fields[0]);
            return false;
        }
        verb = fields[1];
        args.assign(fields.begin() + 2, fields.end());
        if (!CheckArity(error)) return false;
        // The last frame this line acts on, raised by Emit for verbs that run on. It is 64-bit so
        // that adding to a frame of INT_MAX cannot overflow.
        int64_t end = *frame;
        if (!Emit(*frame, end, error)) return false;
        if (end > INT_MAX) {
            error = std::string(verb) + " runs past frame " + std::to_string(INT_MAX);
            return false;
        }
        // Takes the maximum because lines may come in any order, so the last line need not hold
        // the latest frame.
        lastFrame = std::max(lastFrame, static_cast<int>(end));
        return true;
    }

private:
    bool CheckArity(std::string& error) const {
        // Accepts one or more arguments, since names such as "Left Shift" arrive as two fields.
        if (verb == "key") {
            if (args.empty()) error = "key needs a key name (NAME)";
            return !args.empty();
        }
        for (const Arity& arity : kArities) {
            if (arity.verb != verb) continue;
            if (args.size() == arity.count) return true;
            error = arity.count == 0 ? std::string(verb) + " takes no arguments, got " + std::to_string(args.size())
                                     : std::string(verb) + " needs " + std::string(arity.what) + ", got " +
                                           std::to_string(args.size());
            return false;
        }
        error = "unknown verb " + Quote(verb);
        return false;
    }

    // Indexes args without a bounds check, relying on CheckArity having run. The field name only
    // serves the error message.
    bool Coordinate(size_t index, std::string_view field, float& value, std::string& error) const {
        auto parsed = ParseCoordinate(args[index]);
        if (!parsed) {
            error = std::string(verb) + " " + std::string(field) + " must be a number, got " + Quote(args[index]);
            return false;
        }
        value = *parsed;
        return true;
    }

    bool TouchId(std::string& error, int& id) const {
        auto parsed = ParseNonNegativeInt(args[0]);
        if (!parsed) {
            error = std::string(verb) + " ID must be a non-negative whole number, got " + Quote(args[0]);
            return false;
        }
        id = *parsed;
        return true;
    }

    // Callers that need a name or touch id set it on out.back() right after this call.
    void Add(Kind kind, int64_t frame, float x = 0, float y = 0) {
        ScriptEvent event;
        event.kind = kind;
        // A frame past INT_MAX fails the whole line, so clamping never reaches a script.
        event.frame = static_cast<int>(std::min<int64_t>(frame, INT_MAX));
        event.x = x;
        event.y = y;
        event.line = lineNumber;
        out.push_back(std::move(event));
    }

    bool Emit(int frame, int64_t& end, std::string& error) {
        float x = 0, y = 0;
        if (verb == "down" || verb == "move" || verb == "tap") {
            if (!Coordinate(0, "X", x, error) || !Coordinate(1, "Y", y, error)) return false;
            if (verb == "move") {
                Add(Kind::PointerMove, frame, x, y);
            } else {
                Add(Kind::PointerDown, frame, x, y);
                if (verb == "tap") {
                    // A tap at frame 10 presses at 10 and releases at 11, both at the same
                    // position.
                    end = int64_t{frame} + 1;
                    Add(Kind::PointerUp, end, x, y);
                }
            }
        } else if (verb == "up") {
            // Added with position 0,0; ResolveState later fills in where the pointer was.
            Add(Kind::PointerUp, frame);
        } else if (verb == "swipe") {
            return EmitSwipe(frame, end, error);
        } else if (verb == "click") {
            Add(Kind::Click, frame);
            out.back().name = std::string(args[0]);
            end = int64_t{frame} + 1;  // the engine releases the click a frame later
        } else if (verb == "touch" || verb == "lift") {
            int id = 0;
            // For a lift the id is the only argument, so x and y stay 0 until ResolveState copies
            // the touch's last position.
            if (!TouchId(error, id)) return false;
            if (verb == "touch" && (!Coordinate(1, "X", x, error) || !Coordinate(2, "Y", y, error))) return false;
            // Whether a touch goes down or moves depends on earlier frames, so
            // that is settled once every line is in.
            Add(verb == "touch" ? Kind::TouchDown : Kind::TouchUp, frame, x, y);
            out.back().touchId = id;
        } else if (verb == "key") {
            return EmitKey(frame, error);
        } else {
            // Only quit can get here, as CheckArity has refused unknown verbs.
            Add(Kind::Quit, frame);
        }
        return true;
    }

    // Expands a swipe into one press, N moves and one release, each on its own frame. At frame 10
    // with N = 4 and X from 0 to 100, the press is at 10, the moves at 11 to 14 have X = 25, 50,
    // 75 and 100, and the release is at 15.
    bool EmitSwipe(int frame, int64_t& end, std::string& error) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Coordinate(0, "X1", x1, error) || !Coordinate(1, "Y1", y1, error) || !Coordinate(2, "X2", x2, error) ||
            !Coordinate(3, "Y2", y2, error)) {
            return false;
        }
        auto steps = ParseNonNegativeInt(args[4]);
        // At least one step is required, because N divides the step number below.
        if (!steps || *steps < 1) {
            error = "swipe N must be a whole number of at least 1, got " + Quote(args[4]);
            return false;
        }
        // Checked before anything is added, which bounds the number of events a single line can
        // produce.
        if (*steps > InputScript::kMaxSwipeSteps) {
            error = "swipe N must be at most " + std::to_string(InputScript::kMaxSwipeSteps) + ", got " +
                    Quote(args[4]);
            return false;
        }
        end = int64_t{frame} + *steps + 1;
        if (end > INT_MAX) return true;  // reported by the caller
        Add(Kind::PointerDown, frame, x1, y1);
        for (int step = 1; step <= *steps; ++step) {
            float t = static_cast<float>(step) / static_cast<float>(*steps);
            // The last step lands exactly on the end point, whatever rounding does.
            float x = step == *steps ? x2 : x1 + (x2 - x1) * t;
            float y = step == *steps ? y2 : y1 + (y2 - y1) * t;
            Add(Kind::PointerMove, int64_t{frame} + step, x, y);
        }
        Add(Kind::PointerUp, end, x2, y2);
        return true;
    }

    bool EmitKey(int frame, std::string& error) {
        std::string joined;
        // Rejoins the fields with single spaces, so extra blanks between the words of a key name
        // do not matter.
        for (std::string_view arg : args) {
            if (!joined.empty()) joined += ' ';
            joined += arg;
        }
        auto canonical = CanonicalKeyName(joined);
        if (!canonical) {
            error = "unknown key " + Quote(joined);
            return false;
        }
        Add(Kind::Key, frame);
        out.back().name = *canonical;
        return true;
    }

    int lineNumber;
    std::vector<ScriptEvent>& out;
    // This and args are views into the script text; anything an event keeps is copied into its own
    // string.
    std::string_view verb;
    std::vector<std::string_view> args;
};

// Walks the events in play order to tell touch downs from moves, check every
// lift has a touch to lift and give each release the position it happens at.
bool ResolveState(std::vector<ScriptEvent>& events, std::string& error, int& badLine) {
    struct Point {
        float x = 0, y = 0;
    };
    Point pointer;
    std::map<int, Point> touchesDown;
    // Events are changed in place, and the walk is right only if they are already sorted by frame
    // and line.
    for (ScriptEvent& event : events) {
        switch (event.kind) {
            case Kind::PointerDown:
            case Kind::PointerMove:
                // There is one pointer, so its latest press or move decides where a release
                // happens; before any of these it is 0,0.
                pointer = {event.x, event.y};
                break;
            case Kind::PointerUp:
                event.x = pointer.x;
                event.y = pointer.y;
                break;
            case Kind::TouchDown:
                // A touch for an id that is already down becomes a move: "touch 1" at frames 5 and
                // 8 gives TouchDown, then TouchMove. The stored position is updated either way.
                if (touchesDown.count(event.touchId)) event.kind = Kind::TouchMove;
                touchesDown[event.touchId] = {event.x, event.y};
                break;
            case Kind::TouchUp: {
                auto found = touchesDown.find(event.touchId);
                if (found == touchesDown.end()) {
                    error = "lift " + std::to_string(event.touchId) + ": touch " + std::to_string(event.touchId) +
                            " is not down at frame " + std::to_string(event.frame);
                    badLine = event.line;
                    return false;
                }
                event.x = found->second.x;
                event.y = found->second.y;
                // Forgetting the id lets a later touch with it count as a new press. The position
                // has to be copied first, since erasing invalidates the iterator.
                touchesDown.erase(found);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

}  // namespace

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    // A failed read returns here with the error set by ReadTextFile, before the current events are
    // touched.
    if (!ReadTextFile(path, "script", kMaxFileBytes, text, error)) return false;
    return Parse(text, path, error);
}

bool InputScript::Parse(std::string_view text, const std::string& nameForErrors, std::string& error) {
    std::vector<ScriptEvent> parsed;
    // Stays -1 if the text holds only blank lines and comments, which matches LastFrame for an
    // empty script.
    int parsedLastFrame = -1;
    int lineNumber = 0;
    // Returns false so that a call site can set the error and leave in one statement.
    auto fail = [&](int line, const std::string& what) {
        error = nameForErrors + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        ++lineNumber;
        size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a further newline the rest of the text was the last line, and the empty view
        // ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // With no '#', find returns npos and the whole line is kept. A line holding just a comment
        // ends up without fields and is skipped, but still counts for the line number.
        line = line.substr(0, line.find('#'));
        auto fields = SplitFields(line);
        if (fields.empty()) continue;
        std::string what;
        if (!LineParser(lineNumber, parsed).Parse(fields, what, parsedLastFrame)) return fail(lineNumber, what);
        // Tested after each line, so the vector can pass the limit by at most one line's events,
        // kMaxSwipeSteps + 2 for the longest swipe.
        if (parsed.size() > kMaxEvents)
            return fail(lineNumber, "the script holds more than " + std::to_string(kMaxEvents) + " events");
    }
    // Lines come in any order; within a line the events are already in time order.
    std::stable_sort(parsed.begin(), parsed.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
    });
    std::string what;
    int badLine = 0;
    if (!ResolveState(parsed, what, badLine)) return fail(badLine, what);
    // Nothing can reject the script from here on, so both members change together.
    events = std::move(parsed);
    lastFrame = parsedLastFrame;
    return true;
}

std::vector<ScriptEvent> InputScript::EventsAt(int frame) const {
    // The binary search finds the first event not before this frame. The scan that follows stops
    // at the next frame, and a frame without events yields an empty list.
    auto byFrame = [](const ScriptEvent& event, int value) { return event.frame < value; };
    auto first = std::lower_bound(events.begin(), events.end(), frame, byFrame);
    auto last = first;
    while (last != events.end() && last->frame == frame) ++last;
    return {first, last};
}

}  // namespace hm
