// The three item tables read from the same bytes, and the animation files their records name
// (what start-up registers before the first bubble is made).

#include "FuzzFiles.h"
#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/UpData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    for (const char* name : {"CSV/Bubble.csv", "CSV/BubbleDown.csv", "CSV/BubbleUp.csv"}) {
        fuzz::writeScratchFile(name, data, size);
    }
    BubbleData::destroyInstance();
    DownData::destroyInstance();
    UpData::destroyInstance();

    BubbleData& bubbles = *BubbleData::SharedBubbleDate();
    bubbles.initData();
    static_cast<void>(bubbles.getArmatureFilePaths());
    static_cast<void>(bubbles.GetBubbleDateByKey("1"));
    DownData& down = *DownData::SharedDownDate();
    down.initData();
    static_cast<void>(down.getArmatureFilePaths());
    static_cast<void>(down.GetDownDateByKey("1"));
    UpData& up = *UpData::SharedUpDate();
    up.initData();
    static_cast<void>(up.getArmatureFilePaths());
    static_cast<void>(up.GetUpDateByKey("1"));
    return 0;
}
