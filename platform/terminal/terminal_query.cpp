#include "platform/terminal/terminal_query.h"

#include <cstdlib>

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
    for (const char c : bytes) {
        switch (state_) {
            case State::ground:
                if (c == escape) {
                    held_ = c;
                    state_ = State::escape;
                } else {
                    passOn += c;
                }
                break;
            case State::escape:
                held_ += c;
                if (c == '[') {
                    state_ = State::csi;
                } else if (c == '_') {
                    state_ = State::apc;
                } else {
                    passOn += release();
                }
                break;
            case State::csi:
                held_ += c;
                if (c == '?') {
                    state_ = State::csiQuery;
                } else {
                    passOn += release();
                }
                break;
            case State::csiQuery:
                held_ += c;
                if (c == 'S') {
                    // CSI ? item ; status ; value... S
                    const std::string_view body = std::string_view(held_).substr(3, held_.size() - 4);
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
                    held_.clear();
                    state_ = State::ground;
                } else if (!((c >= '0' && c <= '9') || c == ';') || held_.size() > longestAnswer) {
                    // Another CSI ? sequence (the attributes): libtermkey decodes it.
                    passOn += release();
                }
                break;
            case State::apc:
                held_ += c;
                if (c == escape) {
                    state_ = State::apcEscape;
                } else if (held_.size() == 3 && c != 'G') {
                    passOn += release();
                } else if (held_.size() > longestAnswer) {
                    passOn += release();
                }
                break;
            case State::apcEscape:
                held_ += c;
                if (c == '\\') {
                    endString(answers);
                } else {
                    // A lone Esc inside: no answer of a terminal.
                    passOn += release();
                }
                break;
        }
    }
}

void AnswerScanner::endString(TerminalAnswers& answers) {
    // ESC _ G keys ; message ESC backslash
    const std::string_view body = std::string_view(held_).substr(3, held_.size() - 5);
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
    held_.clear();
    state_ = State::ground;
}

std::string AnswerScanner::release() {
    std::string held;
    held.swap(held_);
    state_ = State::ground;
    return held;
}

}  // namespace bodeplot
