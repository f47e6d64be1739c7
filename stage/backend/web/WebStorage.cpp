#include "stage/backend/web/WebStorage.h"

#include <emscripten.h>

// One write back at a time: a commit during one marks another to follow it, so the last commit
// always reaches the storage.
// clang-format off
EM_JS(void, quellmoorMountStorage, (const char* folder), {
    const dir = PATH.normalize(UTF8ToString(folder));
    const store = {ready : false, busy : false, again : false, writes : 0};
    store.sync = () => {
        if (store.busy) { store.again = true; return; }
        store.busy = true;
        FS.syncfs(false, (error) => {
            store.busy = false;
            store.writes++;
            if (error) console.warn("store: " + dir + ": not written to the browser's storage (" + error + ")");
            if (store.again) { store.again = false; store.sync(); }
        });
    };
    Module.quellmoorStorage = store;
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.warn("store: " + dir + ": no browser storage (" + e + "); settings last until the tab closes");
        store.ready = true;
        return;
    }
    const rename = FS.rename;
    FS.rename = (from, to) => {
        rename(from, to);
        const target = PATH.normalize(to);
        if (target === dir || target.startsWith(dir + "/")) store.sync();
    };
    window.addEventListener("pagehide", () => store.sync());
    document.addEventListener("visibilitychange", () => { if (document.hidden) store.sync(); });
    FS.syncfs(true, (error) => {
        if (error) console.warn("store: " + dir + ": the browser's storage cannot be read (" + error + ")");
        store.ready = true;
    });
});

EM_JS(int, quellmoorStorageReady, (), {
    return Module.quellmoorStorage && Module.quellmoorStorage.ready ? 1 : 0;
});

EM_JS(void, quellmoorSyncStorage, (), {
    if (Module.quellmoorStorage) Module.quellmoorStorage.sync();
});
// clang-format on

namespace stage {

void mountPersistentFolder(const std::string& folder) {
    quellmoorMountStorage(folder.c_str());
}

bool isPersistentFolderReady() {
    return quellmoorStorageReady() != 0;
}

void syncPersistentFolder() {
    quellmoorSyncStorage();
}

} // namespace stage
