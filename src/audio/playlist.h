// The background music: a list of MP3 tracks played one after another in a loop. One playlist
// exists for the whole run; the main menu loads the menu list into it and a level start the game
// list, each starting at its first track.
#pragma once

#include "audio/sound.h"

constexpr const char* PLAYLIST_MENU = "zem-music/zem-playlist-menu.txt";
constexpr const char* PLAYLIST_GAME = "zem-music/zem-playlist-game.txt";

constexpr int PLAYLIST_MAX_TRACKS = 100;
constexpr int PLAYLIST_NAME_SIZE = 1024;

class kelAudioPlaylist {
  public:
    kelAudioPlaylist() = default;
    ~kelAudioPlaylist();
    kelAudioPlaylist(const kelAudioPlaylist&) = delete;
    kelAudioPlaylist& operator=(const kelAudioPlaylist&) = delete;

    // Reads a playlist file: a count, then one track name per line (names relative to
    // "zem-music"). Runs in safe mode too. A missing file keeps the old list and returns false.
    // Reading stops at 100 names or at the end of the file, whichever comes first.
    bool loadPlayList(const char* path);
    // (Re)starts the current track from its beginning, replacing the playing one.
    void Play();
    // Moves to the next track (after the last the first) and plays it.
    void nextTrack();
    // Once per frame: moves on when the current track has ended. When no track of the list
    // can be loaded, it stops trying after one pass until the next loadPlayList.
    void Update();
    // The playing track's name for the status line; "" before any list or without tracks, and
    // "music disabled (directx safe mode)" in safe mode.
    const char* currentTrackName();

    // The volume and pause keys and the options screen act on the current track through these,
    // so they are safe with no track (safe mode, an empty or missing list): the music volume is
    // still updated where it would be, and nothing else happens.
    void ChangeVolume(int step);
    void Pause();
    void SetVolume(int volume);

    // Back to the empty playlist of the start of a run, releasing the current track. Logs nothing.
    void reset();
    // The end of the run: logs the playlist's closing line and releases the current track. The
    // engine's shutdown calls it while the log is still open; later calls (and the destructor)
    // do nothing until the next reset.
    void shutdown();

    CSound* sound = nullptr;  // the current track, owned
    char tracks[PLAYLIST_MAX_TRACKS][PLAYLIST_NAME_SIZE] = {};
    int trackCount = 0;
    int currentTrack = -1;

  private:
    char nameBuffer_[PLAYLIST_NAME_SIZE] = {};
    int failedInARow_ = 0;  // tracks in a row that could not be loaded
    bool shutDown_ = false;
};

// The game's one playlist.
extern kelAudioPlaylist gPlaylist;
