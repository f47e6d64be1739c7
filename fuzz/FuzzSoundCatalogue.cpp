// The sound catalogue on any bytes: loading it (which preloads every effect it names) and playing
// by name, known or not.

#include "FuzzFiles.h"
#include "data/SoundControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    fuzz::writeScratchFile("sound/sound.json", data, size);
    SoundControl::destroyInstance();
    SoundControl& sound = *SoundControl::sharedSoundControl();
    for (const SOUNDPARAM& entry : std::vector<SOUNDPARAM>(sound.getCatalogue())) {
        sound.playEffect(entry.name);
    }
    sound.playEffect("btn");
    sound.playEffect("eliminate");
    sound.upPlayEffect();
    static_cast<void>(sound.useNameFindPath("no such sound", 1));
    sound.playBackgroundMusic("bgm", true);
    return 0;
}
