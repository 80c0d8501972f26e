#pragma once
// Inside the notation reader: what a line of notation says, as a flat list of items that both
// notations read into (notation_read.cpp) and that is then played into a command
// (notation_play.cpp). Repeats are already written out; notes and the error go to the one
// translation record. Plain values; nothing can fail but memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/game_profile.h"
#include "script/notation.h"

namespace notation {

// The most moves a line may come to once its repeats are written out: far more than a
// command's 1023 bytes can hold, so the limit is never what stops a line that could fit.
inline constexpr size_t kMaxMoves = 1000;
// The most items (moves and what stands between them) repeats may write out.
inline constexpr size_t kMaxItems = 20 * kMaxMoves;
// The longest a line may last: two billion ticks, some year of playback.
inline constexpr uint64_t kMaxTicks = 2000000000;

inline constexpr size_t kNoUnit = static_cast<size_t>(-1);

// One lever direction of a move and how long it stays before the move's next input.
struct Step {
    uint8_t direction = 5;
    uint32_t ticks = 0;  // unused for a move's last step, which comes with its buttons
};

// A move's lever directions: a motion's few in place, only a long run of digits on the heap
// (a line has a move every few characters, and most are a direction or three).
class Steps {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Step& operator[](size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }
    const Step& operator[](size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    Step& back() { return (*this)[size_ - 1]; }
    const Step& back() const { return (*this)[size_ - 1]; }
    const Step& front() const { return (*this)[0]; }
    void push_back(const Step& step) {
        if (size_ < kInline) {
            inline_[size_] = step;
        } else {
            more_.push_back(step);
        }
        ++size_;
    }

private:
    static constexpr size_t kInline = 16;  // the longest named motion, 720
    Step inline_[kInline] = {};
    std::vector<Step> more_{};
    size_t size_ = 0;
};

struct Move {
    size_t begin = 0, end = 0;   // its text, which becomes its caption
    Steps steps;                 // the lever's directions in order; the last one with the buttons
    bool implicitLever = false;  // steps hold only the neutral that a move without a direction
                                 // is assumed to have (played only where the lever is not there)
    size_t leverUnit = 0;        // where that assumption is noted (kNoUnit: it goes unsaid)
    uint16_t press = 0;          // panel buttons pressed, let go after a tap
    uint16_t hold = 0;           // panel buttons pressed and held ([P])
    uint16_t release = 0;        // panel buttons let go (]P[)
    bool releaseLever = false;   // ]4[: the lever back to neutral
    bool air = false;            // a move in the air: a jump first unless already in the air
    uint8_t jumpDirection = 9;
    bool leavesAir = true;  // a move on the ground ends the air time (TK starts one)
    bool startsAir = false;
    bool tapLever = false;   // Tekken: a direction not held goes back to neutral after it
    bool continues = false;  // a mechanic's later input, under the caption of its first
    uint32_t holdTicks = 0;  // Tekken's 1* and 1^: the buttons let go this long after the press
    bool DirectionOnly() const { return !press && !hold && !release && !releaseLever; }
};

enum class Gap : uint8_t {
    kLink,    // ','
    kCancel,  // '>', 'xx', '->'
    kChain,   // '~'
    kJust,    // ':' (Tekken)
    kNone,    // moves side by side with no separator
    kRepeat,  // between the repeats of xN
    kPart,    // between the inputs of one mechanic (DR from neutral: a parry, then 66)
};

struct Item {
    enum Kind : uint8_t { kMove, kSeparator, kWait, kDelay } kind = kMove;
    size_t unit = 0;
    Gap gap = Gap::kLink;  // kSeparator
    uint64_t ticks = 0;    // kWait, kDelay
    bool stated = true;    // kDelay: a number was given
    size_t move = 0;       // kMove: index into Reading::moves
};

struct Reading {
    const GameProfile& profile;
    std::u16string_view text;  // the first line
    NotationTranslation& out;
    std::vector<Item> items{};
    std::vector<Move> moves{};
    size_t movesPlaced = 0;                // move items, repeats written out
    size_t skipped = 0;                    // words and groups that are no input
    const NotationTitle* title = nullptr;  // how the title is chosen; null: the whole line

    void Note(size_t unit, std::string text) const;
    // Records the error (the first one only) and returns false.
    bool Fail(size_t unit, std::string text) const;
};

// "'236HP'": a part of the line quoted in a note, control characters shown as '?' and a long
// part cut.
std::string Quote(std::u16string_view part);

// Reads the line into `reading.items`; false after an error.
[[nodiscard]] bool ReadItems(Reading& reading);

// Plays the items into `reading.out.command`, with its notes; false after an error.
[[nodiscard]] bool PlayItems(Reading& reading);

}  // namespace notation
