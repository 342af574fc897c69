#include "platform/terminal/terminal_query.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/utf8.h"

namespace bodeplot {

namespace {

constexpr char escape = '\x1b';
// An APC string longer than this is no answer of ours: what is held so far
// goes on as typed bytes.
constexpr std::size_t longestAnswer = 256;

// libtermkey's command word: the final byte, the leading "?" or ">" shifted by 8.
constexpr unsigned long csiCommand(char final, char initial = 0) {
    return static_cast<unsigned long>(static_cast<unsigned char>(final)) |
           static_cast<unsigned long>(static_cast<unsigned char>(initial)) << 8;
}

}  // namespace

std::string terminalQueries(bool askCellSize) {
    std::string queries = "\x1b_Gi=" + std::to_string(kittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    if (askCellSize) queries += "\x1b[16t";
    queries += "\x1b[c";
    return queries;
}

std::string sixelGeometryQuery() { return "\x1b[?2;1;0S\x1b[c"; }

bool takeCsiAnswer(unsigned long command, const long* args, std::size_t count, TerminalAnswers& answers) {
    if (command == csiCommand('c', '?')) {
        answers.attributesSeen = true;
        for (std::size_t i = 1; i < count; ++i) {
            if (args[i] == 4) answers.sixels = true;
        }
        return true;
    }
    if (command == csiCommand('t') && count >= 3 && args[0] == 6) {
        if (believableCell(args[2], args[1])) {
            answers.cellHeight = static_cast<int>(args[1]);
            answers.cellWidth = static_cast<int>(args[2]);
        }
        return true;
    }
    return false;
}

void AnswerScanner::feed(std::string_view bytes, TerminalAnswers& answers, std::string& passOn) {
    for (const char c : bytes) take(static_cast<unsigned char>(c), answers, passOn);
}

void AnswerScanner::drop() {
    held_.clear();
    meta_ = false;
    state_ = State::ground;
}

void AnswerScanner::take(unsigned char c, TerminalAnswers& answers, std::string& passOn) {
    const auto passHeld = [&] {
        passOn += held_;
        drop();
    };
    // The sequence ends with `c`, whole and passed on, or broken off by it:
    // then dropped, and `c` read anew.
    const auto endWith = [&](bool whole) {
        if (whole) {
            held_ += static_cast<char>(c);
            passHeld();
        } else {
            drop();
            take(c, answers, passOn);
        }
    };
    switch (state_) {
        case State::ground:
            if (c == escape) {
                held_.assign(1, escape);
                state_ = State::escape;
            } else if (c < 0x80) {
                passOn += static_cast<char>(c);
            } else if (!utf8_) {
                // Single bytes: the C1 controls (8-bit CSI and SS3 among
                // them) are no keys; Latin-1 characters are.
                if (c >= 0xA0) passOn += static_cast<char>(c);
            } else if (const Utf8ByteRange next = utf8SecondByte(c); next.low <= next.high) {
                held_.assign(1, static_cast<char>(c));
                utf8Left_ = static_cast<int>(utf8SequenceLength(c)) - 1;
                utf8Next_ = next;
                state_ = State::utf8;
            }
            // Any other byte above 127 is no UTF-8: dropped.
            return;
        case State::utf8: takeUtf8(c, answers, passOn); return;
        case State::escape:
            if (c == '[') {
                held_ += '[';
                state_ = State::csi;
                csiBad_ = false;
                csiInitial_ = 0;
                csiParameters_ = 0;
                csiDigits_ = 0;
                csiPresent_ = false;
            } else if (c == 'O') {
                held_ += 'O';
                state_ = State::ss3;
            } else if (c == '_') {
                held_ += '_';
                state_ = State::apcStart;
            } else if (c == ']' || c == 'P') {
                // OSC and DCS strings: libtermkey would hold the keys after
                // them until the string's end. They are no keys.
                held_ += static_cast<char>(c);
                state_ = State::string;
            } else if (c == escape) {
                // Esc Esc: Alt with what follows, or Esc and Esc. One Esc
                // more than that is dropped.
                if (!meta_) held_ += static_cast<char>(escape);
                meta_ = true;
            } else {
                endWith(c < 0x80);  // Alt with a character or control key
            }
            return;
        case State::ss3: endWith(c >= 0x40 && c <= 0x7E); return;
        case State::csi:
            if (c >= 0x40 && c <= 0x7E) {
                endCsi(c, answers, passOn);
            } else if (c >= 0x20 && c <= 0x3F) {
                takeCsiParameter(c);
            } else {
                // A control, DEL or a byte above 127 breaks the sequence off.
                drop();
                take(c, answers, passOn);
            }
            return;
        case State::apcStart:
            if (c == 'G') {
                held_ += 'G';
                state_ = State::apc;
            } else {
                // Alt+_ and whatever follows.
                passHeld();
                take(c, answers, passOn);
            }
            return;
        case State::apc:
            if (c == escape) {
                state_ = State::apcEscape;
            } else if (c == 0x07) {
                endString(answers);
            } else if (held_.size() >= longestAnswer) {
                // No answer of ours: the rest of the string is dropped.
                state_ = State::string;
            } else {
                held_ += static_cast<char>(c);
            }
            return;
        case State::apcEscape:
            if (c == '\\') {
                endString(answers);
            } else {
                // A lone Esc inside: no answer, and the start of what follows.
                drop();
                take(escape, answers, passOn);
                take(c, answers, passOn);
            }
            return;
        case State::string:
            if (c == escape) {
                state_ = State::stringEscape;
            } else if (c == 0x07) {
                drop();
            } else if (held_.size() < 4) {
                held_ += static_cast<char>(c);  // enough to know that it began
            }
            return;
        case State::stringEscape:
            drop();
            if (c != '\\') {
                take(escape, answers, passOn);
                take(c, answers, passOn);
            }
            return;
        case State::mouseBytes:
            // Kept in step with libtermkey, which takes these three bytes
            // whatever they are; kept printable, so that nothing it takes
            // for more can begin a sequence.
            passOn += static_cast<char>(c < 0x20 ? 0x20 : c > 0x7F ? 0x7F : c);
            if (--mouseLeft_ == 0) state_ = State::ground;
            return;
    }
}

void AnswerScanner::takeUtf8(unsigned char c, TerminalAnswers& answers, std::string& passOn) {
    if (!utf8Next_.holds(c)) {
        // A broken character: dropped, and the byte read anew.
        drop();
        take(c, answers, passOn);
        return;
    }
    held_ += static_cast<char>(c);
    utf8Next_ = Utf8ByteRange{};
    if (--utf8Left_ == 0) {
        passOn += held_;
        drop();
    }
}

void AnswerScanner::takeCsiParameter(unsigned char c) {
    if (held_.size() >= longestAnswer) csiBad_ = true;
    if (csiBad_) return;
    held_ += static_cast<char>(c);
    if (c >= '0' && c <= '9') {
        csiPresent_ = true;
        if (++csiDigits_ > 9) csiBad_ = true;
    } else if (c == ';') {
        if (++csiParameters_ >= 16) csiBad_ = true;
        csiPresent_ = false;
        csiDigits_ = 0;
    } else if (c >= '<' && held_.size() == (meta_ ? 4u : 3u)) {
        csiInitial_ = c;  // "<", "=", ">" or "?" first
    } else {
        // ":", a private mark further on, or an intermediate byte (0x20 to
        // 0x2F): libtermkey misreads every such sequence. Dropped whole
        // once it ends.
        csiBad_ = true;
    }
}

void AnswerScanner::endCsi(unsigned char final, TerminalAnswers& answers, std::string& passOn) {
    const int parameters = csiParameters_ + (csiPresent_ ? 1 : 0);
    if (csiBad_) {
        drop();
        return;
    }
    if (csiInitial_ == '?' && final == 'S') {
        // CSI ? item ; status ; value... S: the sixel geometry.
        const std::string_view body = std::string_view(held_).substr(meta_ ? 4 : 3);
        long values[4] = {-1, -1, -1, -1};
        std::size_t n = 0, at = 0;
        while (n < 4 && at <= body.size()) {
            const std::size_t end = std::min(body.find(';', at), body.size());
            values[n++] = std::strtol(std::string(body.substr(at, end - at)).c_str(), nullptr, 10);
            at = end + 1;
        }
        if (n >= 4 && values[0] == 2 && values[1] == 0 && believablePixels(values[2], values[3])) {
            answers.sixelMaxWidth = static_cast<int>(values[2]);
            answers.sixelMaxHeight = static_cast<int>(values[3]);
        }
        drop();
        return;
    }
    bool safe = true;
    if (csiInitial_ == '?') {
        safe = final == 'c';  // the attributes
    } else if (csiInitial_ == '<') {
        safe = (final == 'M' || final == 'm') && parameters >= 3;  // an SGR mouse report
    } else if (csiInitial_ != 0) {
        safe = false;
    } else if (final == 'M') {
        // ESC [ M and three bytes is the old mouse report; with one or two
        // parameters libtermkey would take three bytes too, of whatever
        // follows.
        safe = parameters == 0 || parameters >= 3;
    } else if (final == 'u' || final == '~') {
        // A character key by its code (CSI code ; modifiers u, and
        // CSI 27 ; modifiers ; code ~): libtermkey leaves the key half made
        // where the code is missing.
        const std::string_view body = std::string_view(held_).substr(meta_ ? 3 : 2);
        std::vector<std::string_view> fields;
        for (std::size_t at = 0; at <= body.size();) {
            const std::size_t end = std::min(body.find(';', at), body.size());
            fields.push_back(body.substr(at, end - at));
            at = end + 1;
        }
        if (final == 'u') safe = !fields[0].empty();
        if (final == '~' && !fields[0].empty() && std::strtol(std::string(fields[0]).c_str(), nullptr, 10) == 27) {
            safe = fields.size() >= 3 && !fields[2].empty();
        }
    }
    if (!safe) {
        drop();
        return;
    }
    held_ += static_cast<char>(final);
    const bool mouse = final == 'M' && parameters == 0 && csiInitial_ == 0;
    passOn += held_;
    drop();
    if (mouse) {
        state_ = State::mouseBytes;
        mouseLeft_ = 3;
    }
}

void AnswerScanner::endString(TerminalAnswers& answers) {
    // ESC _ G keys ; message (ST or BEL), the terminator not held
    const std::string_view body = std::string_view(held_).substr(meta_ ? 4 : 3);
    const std::size_t semicolon = body.find(';');
    const std::string_view keys = body.substr(0, semicolon);
    const std::string_view message = semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1);
    const std::string ours = "i=" + std::to_string(kittyQueryId);
    bool isOurs = false;
    for (std::size_t at = 0; at <= keys.size();) {
        const std::size_t end = std::min(keys.find(',', at), keys.size());
        if (keys.substr(at, end - at) == ours) isOurs = true;
        at = end + 1;
    }
    if (isOurs && message == "OK") answers.kitty = true;
    drop();
}

std::string AnswerScanner::release() {
    std::string typed;
    const std::size_t start = meta_ ? 2 : 1;
    switch (state_) {
        case State::escape: typed = held_; break;
        case State::csi:
        case State::ss3:
        case State::string:
        case State::apcStart:
            // Alt with "[", "O", "]", "P" or "_" typed, when nothing more came.
            if (held_.size() == start + 1) typed = held_;
            break;
        default: break;
    }
    if (state_ == State::mouseBytes) return typed;
    drop();
    return typed;
}

}  // namespace bodeplot
