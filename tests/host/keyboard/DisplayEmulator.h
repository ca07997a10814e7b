#pragma once
// A customer display as the device would behave, for reading back what the library sent: it
// understands ESC @ (initialise), FF (clear), ESC 'l' x y (cursor, 1-based column and row) and
// writes every other byte at the cursor. Like real hardware it wraps after column 40 onto the
// next row, so a library that ever relied on writing past the end would show it here.
#include <array>
#include <string>

class DisplayEmulator {
public:
    DisplayEmulator() { clear(); }

    void feed(const std::string& bytes) {
        for (char ch : bytes) feedByte(static_cast<unsigned char>(ch));
    }
    const std::string& line(int row) const { return m_lines.at(static_cast<std::size_t>(row - 1)); }
    int resets() const { return m_resets; }
    int clears() const { return m_clears; }
    // Bytes that were neither a command nor printable: a library must never send any.
    int strayControls() const { return m_stray; }

private:
    void clear() {
        for (auto& l : m_lines) l.assign(40, ' ');
        m_row = 1;
        m_col = 1;
    }
    void put(unsigned char b) {
        if (m_col > 40) {
            m_col = 1;
            m_row = m_row == 2 ? 1 : 2;
        }
        m_lines[static_cast<std::size_t>(m_row - 1)][static_cast<std::size_t>(m_col - 1)] =
            static_cast<char>(b);
        ++m_col;
    }
    void feedByte(unsigned char b) {
        switch (m_state) {
            case State::Text:
                if (b == 0x1B) {
                    m_state = State::Esc;
                } else if (b == 0x0C) {
                    ++m_clears;
                    clear();
                } else if (b < 0x20 || b == 0x7F) {
                    ++m_stray;
                } else {
                    put(b);
                }
                return;
            case State::Esc:
                if (b == '@') {
                    ++m_resets;
                    clear();
                    m_state = State::Text;
                } else if (b == 'l') {
                    m_state = State::CursorX;
                } else {
                    ++m_stray;
                    m_state = State::Text;
                }
                return;
            case State::CursorX:
                m_pendingX = b;
                m_state = State::CursorY;
                return;
            case State::CursorY:
                if (m_pendingX >= 1 && m_pendingX <= 40 && b >= 1 && b <= 2) {
                    m_col = m_pendingX;
                    m_row = b;
                } else {
                    ++m_stray;
                }
                m_state = State::Text;
                return;
        }
    }

    enum class State { Text, Esc, CursorX, CursorY };
    State m_state = State::Text;
    std::array<std::string, 2> m_lines;
    int m_row = 1, m_col = 1, m_pendingX = 0;
    int m_resets = 0, m_clears = 0, m_stray = 0;
};
