// The page's one writer of the unit list: every save, download and upload of the list runs here,
// under a Web Lock that all of the origin's tabs share, so that two tabs never interleave a line.
// The list is units.qvl at the top of the origin's private file system, or a file of the player's
// on disk that the page was given (the File System Access API), kept in IndexedDB.
import createQuorvel from './quorvel.mjs';

const ListName = 'units.qvl';
const LockName = 'quorvel units.qvl';
// Another tab's save takes a moment; a tab that holds the list longer (stopped in a debugger, a
// replace of a huge list) makes this one fail as a file locked by another program does on the
// desktop, rather than wait with no word.
const LockWaitMs = 10000;
const quorvel = createQuorvel();

function settingsDatabase() {
    return new Promise((resolve, reject) => {
        const request = indexedDB.open('quorvel', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('settings');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

// Reads a setting, or with a value given (null removes it) writes it.
async function setting(key, value) {
    const database = await settingsDatabase();
    try {
        return await new Promise((resolve, reject) => {
            const mode = value === undefined ? 'readonly' : 'readwrite';
            const transaction = database.transaction('settings', mode);
            const store = transaction.objectStore('settings');
            const request = value === undefined ? store.get(key)
                : value === null ? store.delete(key) : store.put(value, key);
            transaction.oncomplete = () => resolve(request.result);
            transaction.onerror = transaction.onabort = () => reject(transaction.error);
        });
    } finally {
        database.close();
    }
}

// The player's own file, or undefined for the list in the browser's storage.
function diskFile() {
    return setting('diskFile').catch(() => undefined);
}

// A browser that keeps the page from its storage (a private window, a setting) rejects here; one
// without the storage API refuses it the same way.
async function originDirectory() {
    if (!self.navigator.storage || !self.navigator.storage.getDirectory)
        throw new DOMException('This browser keeps no files for the page', 'SecurityError');
    return self.navigator.storage.getDirectory();
}

async function openOriginList(create) {
    const directory = await originDirectory();
    const file = await directory.getFileHandle(ListName, { create });
    return file.createSyncAccessHandle();
}

// A file of the player's held in memory for the append, since only the origin's own files have
// synchronous handles; the bytes from `from` on are written back afterwards.
class MemoryFile {
    constructor(bytes) {
        this.bytes = bytes;
        this.size = bytes.length;
        this.from = bytes.length;
    }
    reserve(size) {
        if (size > this.bytes.length) {
            const grown = new Uint8Array(Math.max(size, 2 * this.bytes.length));
            grown.set(this.bytes.subarray(0, this.size));
            this.bytes = grown;
        }
    }
    getSize() {
        return this.size;
    }
    read(view, { at }) {
        const count = Math.max(0, Math.min(view.length, this.size - at));
        view.set(this.bytes.subarray(at, at + count));
        return count;
    }
    write(view, { at }) {
        this.reserve(at + view.length);
        this.bytes.set(view, at);
        this.from = Math.min(this.from, this.size, at);
        this.size = Math.max(this.size, at + view.length);
        return view.length;
    }
    truncate(size) {
        this.reserve(size);
        this.bytes.fill(0, Math.min(size, this.size), size);
        this.from = Math.min(this.from, this.size, size);
        this.size = size;
    }
    flush() {}
    close() {}
}

// Runs the module's SaveUnit on a file opened beforehand, since opening one is asynchronous; a
// failed opening is thrown where the module opens it.
function saveThrough(module, opened, openError, name, coefficient) {
    let file = opened;
    module.unitList = {
        open() {
            if (openError)
                throw openError;
            if (!file)
                throw new DOMException('The list was closed', 'InvalidStateError');
            const handle = file;
            file = null;
            return handle;
        },
    };
    try {
        return module.SaveUnit(name, coefficient);
    } finally {
        module.unitList = null;
        if (file)
            file.close();
    }
}

async function saveToOrigin(module, name, coefficient) {
    let opened = null;
    let openError = null;
    try {
        opened = await openOriginList(false);
    } catch (error) {
        openError = error;
    }
    return saveThrough(module, opened, openError, name, coefficient);
}

async function checkWritable(handle) {
    if (await handle.queryPermission({ mode: 'readwrite' }) !== 'granted')
        throw new DOMException('The file may not be written', 'NotAllowedError');
}

async function readDiskFile(handle) {
    await checkWritable(handle);
    return new Uint8Array(await (await handle.getFile()).arrayBuffer());
}

// A writable stream is written to a copy that replaces the file only when it closes, so a save
// that fails leaves the player's file as it was.
async function writeDiskFile(handle, bytes, from, size) {
    const writable = await handle.createWritable({ keepExistingData: from > 0 });
    try {
        await writable.write({ type: 'write', position: from, data: bytes.subarray(from, size) });
        await writable.truncate(size);
        await writable.close();
    } catch (error) {
        await writable.abort().catch(() => {});
        throw error;
    }
}

async function saveToDisk(module, handle, name, coefficient) {
    let copy = null;
    let openError = null;
    try {
        copy = new MemoryFile(await readDiskFile(handle));
    } catch (error) {
        openError = error;
    }
    const message = saveThrough(module, copy, openError, name, coefficient);
    if (message)
        return message;
    try {
        await writeDiskFile(handle, copy.bytes, copy.from, copy.size);
    } catch (error) {
        return module.FileErrorMessage(error.name);
    }
    return '';
}

function readAll(access) {
    const bytes = new Uint8Array(access.getSize());
    access.read(bytes, { at: 0 });
    return bytes;
}

// Firefox's handle writes nothing on a full storage rather than throw, as a full disk does.
function writeAll(access, bytes) {
    for (let at = 0; at < bytes.length;) {
        const written = access.write(bytes.subarray(at), { at });
        if (written === 0)
            throw new DOMException('The storage is full', 'QuotaExceededError');
        at += written;
    }
}

// The whole list replaced by the player's bytes; on a failure the old bytes go back.
function replaceOriginList(access, bytes) {
    const old = readAll(access);
    try {
        writeAll(access, bytes);
        access.truncate(bytes.length);
        access.flush();
    } catch (error) {
        try {
            writeAll(access, old);
            access.truncate(old.length);
            access.flush();
        } catch {
            // The first failure is the one reported.
        }
        throw error;
    }
}

// Runs action holding the list's lock. A browser that refuses the page its storage may refuse
// the lock too: that is reported as the storage's refusal would be.
async function withList(module, action) {
    try {
        if (!self.navigator.locks)
            throw new DOMException('This browser has no locks for the page', 'SecurityError');
        return await self.navigator.locks.request(
            LockName, { signal: AbortSignal.timeout(LockWaitMs) }, action);
    } catch (error) {
        return module.FileErrorMessage(error.name);
    }
}

// What the list's bytes are, for its download: { bytes } or { message }.
async function readList(module) {
    try {
        const disk = await diskFile();
        if (disk)
            return { bytes: await readDiskFile(disk) };
        const access = await openOriginList(false);
        try {
            return { bytes: readAll(access) };
        } finally {
            access.close();
        }
    } catch (error) {
        return { message: module.FileErrorMessage(error.name) };
    }
}

async function replaceList(module, bytes) {
    try {
        const disk = await diskFile();
        if (disk) {
            await checkWritable(disk);
            await writeDiskFile(disk, bytes, 0, bytes.length);
            return '';
        }
        // The player's own list may start it again after it was removed.
        const access = await openOriginList(true);
        try {
            replaceOriginList(access, bytes);
        } finally {
            access.close();
        }
    } catch (error) {
        return module.FileErrorMessage(error.name);
    }
    return '';
}

// The first visit makes the list, empty, as the desktop's installer does; later visits leave it
// alone, so that a list the player removed stays removed. Gives '' or why no list could be made.
async function prepare(module) {
    try {
        if (await setting('listMade').catch(() => false))
            return '';
        (await openOriginList(true)).close();
        await setting('listMade', true).catch(() => {});
    } catch (error) {
        return module.FileErrorMessage(error.name);
    }
    return '';
}

const requests = {
    prepare: (module) => withList(module, () => prepare(module)),
    save: (module, { name, coefficient }) => withList(module, async () => {
        const disk = await diskFile();
        return disk ? saveToDisk(module, disk, name, coefficient)
            : saveToOrigin(module, name, coefficient);
    }),
    read: async (module) => {
        const result = await withList(module, () => readList(module));
        return typeof result === 'string' ? { message: result } : result;
    },
    replace: (module, { bytes }) => withList(module, () => replaceList(module, bytes)),
    chosen: () => diskFile(),
    choose: (module, { file }) => setting('diskFile', file || null),
};

self.onmessage = async ({ data }) => {
    const { id, request } = data;
    try {
        // Only the requests above: a name such as 'constructor' is no request.
        if (!Object.hasOwn(requests, request))
            throw new Error(`No such request: ${request}`);
        const module = await quorvel;
        self.postMessage({ id, result: await requests[request](module, data) });
    } catch (error) {
        self.postMessage({ id, error: String(error) });
    }
};
