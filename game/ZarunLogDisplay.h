#pragma once
// A log display that shows its formatted lines in the game framework's chat as system
// messages; without a framework to show them in the lines go nowhere.

class GameFrameWork;

class ZarunLogDisplay {
public:
    static constexpr unsigned kBufferSize = 1024;

    void SetTarget(GameFrameWork* pkGame) { m_pkGame = pkGame; }
    GameFrameWork* GetTarget() const { return m_pkGame; }
    // printf-style; a text longer than the buffer is cut.
    void Display(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

private:
    GameFrameWork* m_pkGame = nullptr;
};
