// CRegExpr: compiling the small grep dialect into elements, and matching them with a set of
// live states per text position.
#include "regexpr.h"

#include "baselib/readable.h"

#include <ctype.h>
#include <new>
#include <string.h>

// Reads a pattern left to right into elements and sets.
class CRegExpr::Parser {
public:
    Parser(const char* pattern, CRegExpr* into) : p_(pattern), into_(into) {}

    // Special characters count only where they can have a meaning: "^" at the start, "$" at the
    // end, a closure after something repeatable. Elsewhere they are ordinary, so "*a" matches a
    // star and then an a. On false the elements read so far stay behind, and Compile discards the
    // whole object.
    bool Run() {
        if (*p_ == '^') {
            ++p_;
            if (!Add({Kind::LineStart, Repeat::Once, 0, 0})) return false;
        }
        while (*p_) {
            char c = *p_++;
            if (c == '$' && *p_ == '\0') return Add({Kind::LineEnd, Repeat::Once, 0, 0});
            if ((c == '*' || c == '+' || c == '?') && canRepeat_) {
                if (!Close(c)) return false;
                continue;
            }
            if (!ParseElement(c)) return false;
            // Must follow ParseElement, since Add clears the flag. After "^" it stays clear, so an
            // anchor can't be repeated.
            canRepeat_ = true;
        }
        return true;
    }

private:
    // A character, "." or a set, starting with c.
    bool ParseElement(char c) {
        if (c == '.') return Add({Kind::Any, Repeat::Once, 0, 0});
        if (c == '[') return ParseSet();
        if (c != '\\') return Add({Kind::Char, Repeat::Once, static_cast<unsigned char>(c), 0});
        int escaped = ParseEscape();
        return escaped >= 0 && Add({Kind::Char, Repeat::Once, static_cast<unsigned char>(escaped), 0});
    }

    bool Add(const Element& element) {
        if (into_->elements_.size() >= kMaxElements) return false;
        into_->elements_.push_back(element);
        canRepeat_ = false;
        return true;
    }

    // A closure applies to the element before it; a closure of a closure is refused.
    bool Close(char c) {
        // The count is unchanged since the last closure only if no element came between. In "a**"
        // it is 1 both times and the second star fails; in "a*b*" it has grown to 2.
        if (repeated_ == into_->elements_.size()) return false;
        Element& last = into_->elements_.back();
        if (c == '*')
            last.repeat = Repeat::AnyNumber;
        else if (c == '?')
            last.repeat = Repeat::Optional;
        else {
            // A copy, because the push_back in Add may move the elements and leave last dangling.
            // "x+" therefore uses two of the kMaxElements places; for a set both elements share
            // one index.
            Element again = last;
            again.repeat = Repeat::AnyNumber;
            if (!Add(again)) return false;
        }
        repeated_ = into_->elements_.size();
        canRepeat_ = true; // a further closure is seen and refused
        return true;
    }

    // After the "\": the character escaped, or -1 for a "\" at the end.
    int ParseEscape() {
        char c = *p_;
        if (c == '\0') return -1;
        ++p_;
        switch (c) {
        case 'b':
            return 8;
        case 'e':
            return 27;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 's':
            return 32;
        case 't':
            return 9;
        case 'x':
            // "\x41" gives 65, while "\x" without a hex digit after it gives the letter x.
            return ParseDigits(16, 2, 'x');
        case '^':
            // A control character, in either case of the letter: "\^A" is 65 - 64 = 1.
            if (isalpha(static_cast<unsigned char>(*p_)))
                return toupper(static_cast<unsigned char>(*p_++)) - 64;
            return '^';
        default:
            if (c >= '0' && c <= '7') {
                // Steps back so that the first digit is counted too: "\101" gives 65.
                --p_;
                return ParseDigits(8, 3, c);
            }
            return static_cast<unsigned char>(c);
        }
    }

    // Up to count digits of the base; without any, the character itself stands.
    int ParseDigits(int base, int count, char itself) {
        int value = 0, digits = 0;
        for (; digits < count; ++digits, ++p_) {
            int digit = DigitValue(*p_);
            if (digit < 0 || digit >= base) break;
            value = value * base + digit;
        }
        // Three octal digits can exceed a byte, so only the low eight bits are kept: "\777" is 511
        // and becomes 255.
        return digits ? (value & 0xFF) : static_cast<unsigned char>(itself);
    }

    static int DigitValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // One character of a set, escapes included; -1 when the pattern ends.
    int SetCharacter() {
        if (*p_ == '\0') return -1;
        char c = *p_++;
        return c == '\\' ? ParseEscape() : static_cast<unsigned char>(c);
    }

    // Starts just after the "[". A set that is still open when the pattern ends is refused.
    bool ParseSet() {
        CharSet set;
        bool complement = *p_ == '^';
        if (complement) ++p_;
        bool first = true;
        // The first pass runs even on "]", which is then a member: "[]a]" holds "]" and a. A
        // leading "-" is likewise literal.
        while (first || *p_ != ']') {
            if (*p_ == '\0') return false;
            int from =
                (first && (*p_ == ']' || *p_ == '-')) ? static_cast<unsigned char>(*p_++) : SetCharacter();
            first = false;
            if (from < 0) return false;
            int to = from;
            // A "-" right before the closing "]" is no range and is read as a member in the next
            // pass, as in "[a-]".
            if (p_[0] == '-' && p_[1] != ']' && p_[1] != '\0') {
                ++p_;
                to = SetCharacter();
                // Refuses reversed ranges such as "z-a", and also the -1 of a pattern that ends
                // here, since from is at least 0.
                if (to < from) return false;
            }
            for (int c = from; c <= to; ++c)
                set.set(c);
        }
        ++p_; // the "]"
        // The complement covers all 256 values, so "[^a]" accepts a line feed although "." does
        // not.
        if (complement) set.flip();
        if (into_->sets_.size() >= kMaxElements) return false;
        into_->sets_.push_back(set);
        return Add({Kind::Set, Repeat::Once, 0, static_cast<unsigned short>(into_->sets_.size() - 1)});
    }

    const char* p_;
    CRegExpr* into_;
    bool canRepeat_ = false;
    // The initial value equals no possible element count, so the first closure is accepted.
    size_t repeated_ = static_cast<size_t>(-1); // element count when the last closure was read
};

// The caller owns the result and releases it with Destroy. An empty pattern compiles to no
// elements and matches the empty text.
CRegExpr* CRegExpr::Compile(const char* pattern) {
    if (!XebReadable(pattern, 1)) return nullptr;
    CRegExpr* compiled = new (std::nothrow) CRegExpr;
    if (!compiled) return nullptr;
    Parser parser(pattern, compiled);
    if (!parser.Run()) {
        delete compiled;
        return nullptr;
    }
    return compiled;
}

bool CRegExpr::Consumes(const Element& element, unsigned char c) const {
    switch (element.kind) {
    case Kind::Char:
        return c == element.ch;
    case Kind::Any:
        return c != '\n';
    case Kind::Set:
        return sets_[element.set].test(c);
    // Anchors consume nothing; FollowEmpty moves past them.
    default:
        return false;
    }
}

// Adds every state reachable without consuming: past an optional or repeated element, or an
// anchor that holds at the position. Such moves only go forward, so one sweep finds them all.
void CRegExpr::FollowEmpty(std::vector<char>& states, const char* text, size_t length,
                           size_t position) const {
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (!states[i]) continue;
        const Element& element = elements_[i];
        bool passes = element.repeat != Repeat::Once;
        if (element.kind == Kind::LineStart) passes = position == 0;
        // The length test comes first, so text[position] is read only inside the text.
        if (element.kind == Kind::LineEnd) passes = position == length || text[position] == '\n';
        if (passes) states[i + 1] = 1;
    }
}

// Fills next with the states alive after c. A repeated element keeps its own state, and
// FollowEmpty later adds the way past it. False means no state survived, so the caller can stop
// early.
bool CRegExpr::Step(const std::vector<char>& states, std::vector<char>& next, unsigned char c) const {
    bool any = false;
    std::fill(next.begin(), next.end(), 0);
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (!states[i] || !Consumes(elements_[i], c)) continue;
        next[elements_[i].repeat == Repeat::AnyNumber ? i : i + 1] = 1;
        any = true;
    }
    return any;
}

long CRegExpr::LongestMatch(const char* text, size_t length, size_t start, bool wholeText) const {
    // The state after the last element means the whole pattern has matched, hence the extra place
    // in both vectors.
    const size_t accept = elements_.size();
    std::vector<char> states(accept + 1, 0), next(accept + 1, 0);
    states[0] = 1;
    long end = -1;
    for (size_t position = start;; ++position) {
        FollowEmpty(states, text, length, position);
        // Later positions overwrite end, which makes the match the longest. For "a*" on "aab" it
        // becomes 0, 1 and 2, then the b leaves no state and 2 is returned.
        if (states[accept] && (!wholeText || position == length)) end = static_cast<long>(position);
        if (position == length) break;
        if (!Step(states, next, static_cast<unsigned char>(text[position]))) break;
        states.swap(next);
    }
    return end;
}

bool CRegExpr::Match(const char* text) {
    if (!XebReadable(text, 1)) return false;
    return LongestMatch(text, strlen(text), 0, true) >= 0;
}

// Returns the leftmost match, the longest at that start, with the index of its last character in
// last. "b+" in "abbc" ends at 3, so it returns 1 and stores 2. An empty match stores start - 1.
int32_t CRegExpr::Search(const char* text, int32_t* last) {
    if (!XebReadable(text, 1)) return -1;
    size_t length = strlen(text);
    bool anchored = !elements_.empty() && elements_[0].kind == Kind::LineStart;
    // start may equal length so that an empty match at the end is found: "$" in "ab" returns 2.
    for (size_t start = 0; start <= length; ++start) {
        long end = LongestMatch(text, length, start, false);
        if (end >= 0) {
            if (XebWritable(last, sizeof *last)) *last = static_cast<int32_t>(end - 1);
            return static_cast<int32_t>(start);
        }
        // LineStart holds only at position 0, so later starts can't match.
        if (anchored) break;
    }
    return -1;
}

XEBAPI VRegExpr* XebCreateRegExpr(const char* pattern) {
    return CRegExpr::Compile(pattern);
}
