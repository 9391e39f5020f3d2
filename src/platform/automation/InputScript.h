#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hm {

/// One input the engine feeds in at the start of a frame. Positions are screen
/// pixels with the origin at the bottom left.
struct ScriptEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Click, TouchDown, TouchMove, TouchUp, Key, Quit };
    Kind kind = Kind::PointerMove;
    /// Frame the event belongs to; the first frame run is frame 0.
    int frame = 0;
    /// Position; an Up carries the last position given to that pointer or touch (0,0 if none).
    float x = 0, y = 0;
    /// Touch id, only for the Touch kinds.
    int touchId = 0;
    /// Key name in SDL's spelling (Key) or widget object name (Click).
    std::string name;
    /// 1-based script line the event came from, for the engine's own error messages.
    int line = 0;

    bool operator==(const ScriptEvent&) const = default;
};

/// A recorded run of input, read whole before the first frame so that every
/// mistake in it shows up at once instead of half-way through a run.
///
/// Format: one `FRAME VERB ARGS` a line, `#` to end of line is a comment.
/// Verbs: down X Y, move X Y, up, tap X Y, swipe X1 Y1 X2 Y2 N, click NAME,
/// touch ID X Y, lift ID, key NAME, quit.
class InputScript {
public:
    /// Longest swipe, in steps (frames): over a minute of dragging at 60 frames a second.
    static constexpr int kMaxSwipeSteps = 5000;
    /// Most events a script may expand to, so a short file cannot eat the memory.
    static constexpr size_t kMaxEvents = 1000000;
    /// Largest script file read; anything bigger is refused unread.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    /// Reads and parses a script file. On failure fills `error` ("path:LINE: what") and keeps the old events.
    /// Only regular files of at most kMaxFileBytes are read.
    bool Load(const std::string& path, std::string& error);
    /// Parses script text; `nameForErrors` prefixes error messages. On failure keeps the old events.
    bool Parse(std::string_view text, const std::string& nameForErrors, std::string& error);

    /// Events of one frame (taps and swipes expanded), in line order and within a line in time order.
    std::vector<ScriptEvent> EventsAt(int frame) const;
    /// Last frame the script acts on, a click's release frame included; -1 when empty.
    int LastFrame() const { return lastFrame; }
    /// True when the script holds no events.
    bool Empty() const { return events.empty(); }
    /// Every event, sorted by frame.
    const std::vector<ScriptEvent>& Events() const { return events; }

private:
    std::vector<ScriptEvent> events;
    int lastFrame = -1;
};

}  // namespace hm
