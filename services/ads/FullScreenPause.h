#pragma once
// Holds the game's time and sound still while a full-screen ad is up, and gives back exactly the
// time scale, sound pause and volume it found (a game already paused stays paused after the ad).

class FullScreenPause {
public:
    void begin();
    void end();
    bool active() const { return active_; }

private:
    bool active_ = false;
    float timeScale_ = 1.0f;
    bool soundPaused_ = false;
    float volume_ = 1.0f;
};
