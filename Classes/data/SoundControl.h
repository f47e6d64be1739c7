#pragma once
// Every sound is played by name through the catalogue "sound/sound.json". Music and effects follow
// the profile's two switches; the single music track keeps running once started; an effect that is
// asked for again within 68 ms of its last start is dropped, and the frequent pop sound is queued and
// let out at most once per frame and per 69 ms.

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

/// One catalogue entry.
struct SOUNDPARAM {
    bool open = false;     ///< a closed entry is never found by name
    std::string name;      ///< name the game plays it by
    std::string path;      ///< sound file
    int lastRequestMs = 1; ///< clock of the last request for it
    int timepiece = 0;     ///< the file's length in ms (kept, not used)
};

/// The process-wide sound control.
class SoundControl {
public:
    /// The sound control, created on first use (which loads the catalogue and preloads the effects).
    static SoundControl* sharedSoundControl();
    /// Deletes the sound control (sounds already playing go on); the next use creates a new one.
    static void destroyInstance();

    /// Plays the effect called name, unless effects are off or it started less than 69 ms ago;
    /// the pop sound is queued for upPlayEffect instead.
    void playEffect(const std::string& name);
    /// Lets out the next queued pop sound when 69 ms have passed since the last one; once per frame.
    void upPlayEffect();
    /// Starts the music called name unless music is off or a track already runs (then only the name
    /// is remembered for when music is switched on again).
    void playBackgroundMusic(const std::string& name, bool loop);
    /// Pauses the music.
    void pauseBackgroundMusic();
    /// Resumes the music (when music is on).
    void resumeBackgroundMusic();
    /// Restarts the music from its beginning (when music is on).
    void rewindBackgroundMusic();
    /// Whether music plays (false while music is off).
    bool isBackgroundMusicPlaying();
    /// Resumes one paused effect (when effects are on).
    void resumeEffect(unsigned id);
    /// Resumes every paused effect (when effects are on).
    void resumeAllEffects();

    /// The effects switch.
    bool GetIsMusicOn() const { return effectsOn_; }
    /// Sets and stores the effects switch; off stops every effect. Returns the previous value.
    bool SetIsMusicOn(bool on);
    /// The music switch.
    bool GetIsSoundOn() const { return musicOn_; }
    /// Sets and stores the music switch; off stops the music, on starts the remembered music.
    /// Returns the previous value.
    bool SetIsSoundOn(bool on);

    /// The open entry called name, stamped with timeMs unless that is 0. Unknown or closed names give
    /// the catalogue's second entry; null (and one log line) when the catalogue has fewer than two.
    SOUNDPARAM* useNameFindPath(const std::string& name, int timeMs);

    /// The catalogue in file order.
    const std::vector<SOUNDPARAM>& getCatalogue() const { return catalogue_; }
    /// The music name played when music is switched on.
    const std::string& getCurrentMusicName() const { return currentMusic_; }

private:
    SoundControl();
    void loadCatalogue(const std::string& path);
    void startEffect(const std::string& path);

    std::vector<SOUNDPARAM> catalogue_;
    std::string currentMusic_;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    bool musicStarted_ = false;
    int lastReleaseMs_ = 0;
    std::map<std::string, int> lastStartMs_; // sound file -> clock of its last start
    std::deque<std::string> popQueue_;
    std::set<std::string> reportedNames_; // unknown names already logged once
};
