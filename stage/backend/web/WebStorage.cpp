/*
 * Mirrors a folder of Emscripten's in-memory file system in the browser's localStorage. Mounting
 * first copies stored files into the folder, then wraps FS.rename and FS.unlink so that later
 * changes reach the storage. A plain write is not stored at once: a file is saved when it is
 * renamed into place, or when the page is hidden or left.
 */
#include "stage/backend/web/WebStorage.h"

#include <emscripten.h>

// A file's bytes are kept as a string of one character per byte (localStorage holds only text).
// clang-format off
EM_JS(int, quellmoorMountStorage, (const char* folder), {
    const dir = PATH.normalize(UTF8ToString(folder));
    const prefix = "quellmoor:" + dir + "/";
    FS.mkdirTree(dir);
    let storage = null;
    try {
        // Merely reaching localStorage can throw, so it is tried here; on failure the folder still
        // exists, but in memory only.
        storage = window.localStorage;
        storage.getItem(prefix);
    } catch (e) {
        return 0; // a page of a file: URL, or storage the user switched off
    }
    const inside = (path) => {
        const full = PATH.normalize(path);
        return full.startsWith(dir + "/") ? full.slice(dir.length + 1) : null;
    };
    const save = (name) => {
        try {
            const bytes = FS.readFile(dir + "/" + name);
            let text = "";
            // Each byte becomes one argument of the call, and engines limit how many they take;
            // 20000 bytes go in pieces of 8192, 8192 and 3616.
            for (let at = 0; at < bytes.length; at += 8192) {
                text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
            }
            storage.setItem(prefix + name, text);
        } catch (e) {
            // Only logged, for instance when the storage is full, so the rename or page event that
            // led here carries on.
            console.warn("store: " + dir + "/" + name + ": not written to the browser's storage (" + e + ")");
        }
    };
    const forget = (name) => storage.removeItem(prefix + name);

    for (let i = 0; i < storage.length; i++) {
        const key = storage.key(i);
        // Other keys of the same origin are left alone. The prefix ends in a slash, so a folder
        // "save" does not pick up the files of "save2".
        if (!key.startsWith(prefix)) continue;
        const name = key.slice(prefix.length);
        const text = storage.getItem(key);
        const bytes = new Uint8Array(text.length);
        // Undoes save(): each character code is one byte, 0 to 255.
        for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
        try {
            // A name such as "a/b" needs its subfolder before the file can be written.
            FS.mkdirTree(PATH.dirname(dir + "/" + name));
            FS.writeFile(dir + "/" + name, bytes);
        } catch (e) {
            console.warn("store: " + dir + "/" + name + ": cannot be read in from the browser's storage (" + e + ")");
        }
    }

    const rename = FS.rename;
    FS.rename = (from, to) => {
        rename(from, to);
        const gone = inside(from), arrived = inside(to);
        if (gone !== null) forget(gone);
        if (arrived !== null) save(arrived);
    };
    const unlink = FS.unlink;
    FS.unlink = (path) => {
        unlink(path);
        const gone = inside(path);
        if (gone !== null) forget(gone);
    };
    const saveAll = (path) => {
        const entries = FS.readdir(path).filter((name) => name !== "." && name !== "..");
        for (const name of entries) {
            const full = path + "/" + name;
            // Subfolders are walked too; their files keep the relative path as their name.
            if (FS.isDir(FS.stat(full).mode)) saveAll(full);
            else save(inside(full));
        }
    };
    window.addEventListener("pagehide", () => saveAll(dir));
    document.addEventListener("visibilitychange", () => { if (document.hidden) saveAll(dir); });
    return 1;
});
// clang-format on

namespace stage {

// Call it before reading files from the folder, as stored ones appear only here. False means that
// nothing will outlast the page.
bool mountPersistentFolder(const std::string& folder) {
    return quellmoorMountStorage(folder.c_str()) != 0;
}

} // namespace stage
