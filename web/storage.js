// The unit list as the page sees it: every request goes to the storage worker, which alone
// touches the list.
const worker = new Worker(new URL('./storage-worker.js', import.meta.url), { type: 'module' });
const waiting = new Map();
let nextRequest = 0;

worker.onmessage = ({ data }) => {
    const { resolve, reject } = waiting.get(data.id);
    waiting.delete(data.id);
    if ('error' in data)
        reject(new Error(data.error));
    else
        resolve(data.result);
};

// A worker that cannot start (its module missing) fails every request waiting and to come.
let broken = null;
worker.onerror = (event) => {
    event.preventDefault();
    broken = new Error(`The storage worker failed: ${event.message || 'it could not start'}`);
    for (const { reject } of waiting.values())
        reject(broken);
    waiting.clear();
};

function ask(request, data = {}) {
    if (broken)
        return Promise.reject(broken);
    return new Promise((resolve, reject) => {
        const id = ++nextRequest;
        waiting.set(id, { resolve, reject });
        worker.postMessage({ ...data, id, request });
    });
}

// '' once the list exists (or was made on this first visit), else why it could not be made.
export const listReady = ask('prepare');

// The player's own units.qvl on disk, or undefined while the list stays in the browser.
export function chosenFile() {
    return ask('chosen');
}

// Asks again for the right to write the player's file where the browser has forgotten it (a new
// visit). The browser asks the player only within a few seconds of a click, here Save's own.
async function allowWriting(file) {
    if (await file.queryPermission({ mode: 'readwrite' }) === 'granted')
        return;
    await file.requestPermission({ mode: 'readwrite' }).catch(() => {});
}

// Appends the unit's line to the list: '' when it is there, else the error's message.
export async function saveUnit(name, coefficientText) {
    await listReady.catch(() => {});
    const file = await chosenFile();
    if (file)
        await allowWriting(file);
    return ask('save', { name, coefficient: coefficientText });
}

// The list's bytes, for its download: { bytes } or { message }.
export function readList() {
    return ask('read');
}

// Replaces the whole list with the player's bytes: '' or the error's message.
export async function replaceList(bytes) {
    const file = await chosenFile();
    if (file)
        await allowWriting(file);
    return ask('replace', { bytes });
}

// Keeps the player's file (a FileSystemFileHandle) for the saves from now on and the next visits;
// null goes back to the list in the browser.
export function chooseFile(file) {
    return ask('choose', { file });
}
