// The unit list's panel beside the window: where Save writes, the list's download and the upload
// of a list of the player's own, and, where the browser can write a file the player picks, the
// choice of a units.qvl on this computer. Every text is set as text, never as markup.
import { chooseFile, chosenFile, listReady, readList, replaceList } from './storage.js';

const canPickFiles = typeof window.showOpenFilePicker === 'function';

function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
}

const place = element('p', { id: 'UnitListPlace' });
const status = element('p', { id: 'UnitListStatus', role: 'status' });
const download = element('button', { id: 'UnitListDownload', type: 'button' },
    'Download units.qvl');
const upload = element('button', { id: 'UnitListUpload', type: 'button' },
    'Start from a list of your own…');
const fileInput = element('input', { id: 'UnitListFile', type: 'file', accept: '.qvl,text/plain' });
fileInput.hidden = true;
const choose = element('button', { id: 'UnitListChoose', type: 'button' },
    'Use a units.qvl on this computer…');
const inBrowser = element('button', { id: 'UnitListInBrowser', type: 'button' },
    'Keep the list in this browser');
const question = element('p', { id: 'UnitListQuestion' });
const replace = element('button', { id: 'UnitListReplace', type: 'button' }, 'Replace');
const cancel = element('button', { id: 'UnitListCancel', type: 'button' }, 'Cancel');
const confirmation = element('dialog', { id: 'UnitListConfirm' }, question,
    element('p', { className: 'unitlist-buttons' }, replace, cancel));
confirmation.setAttribute('aria-labelledby', 'UnitListQuestion');

const panel = element('section', { id: 'UnitList' }, element('h2', {}, 'Unit list'), place,
    element('p', { className: 'unitlist-buttons' }, download, upload, fileInput,
        ...(canPickFiles ? [choose, inBrowser] : [])),
    status, confirmation);
panel.setAttribute('aria-label', 'Unit list');

function report(text) {
    status.textContent = text;
}

async function showPlace() {
    const file = await chosenFile().catch(() => undefined);
    place.textContent = file ? `Save appends to ${file.name} on this computer.`
        : 'Save appends to units.qvl, which this browser keeps for this page.';
    inBrowser.hidden = !file;
}

download.addEventListener('click', async () => {
    const { bytes, message } = await readList();
    if (message) {
        report(`The list could not be read: ${message}.`);
        return;
    }
    const link = element('a', {
        href: URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' })),
        download: 'units.qvl',
    });
    // Firefox follows only a link that is in the document.
    panel.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    report(`units.qvl downloaded, ${bytes.length} bytes.`);
});

upload.addEventListener('click', () => fileInput.click());

let offered = null;
fileInput.addEventListener('change', () => {
    offered = fileInput.files[0] || null;
    fileInput.value = '';
    if (!offered)
        return;
    question.textContent = `Replace the unit list with ${offered.name}? The lines the list holds `
        + 'now are lost, unless you download it first.';
    confirmation.showModal();
    cancel.focus();
});

cancel.addEventListener('click', () => {
    offered = null;
    confirmation.close();
    report('The list was left as it was.');
});

replace.addEventListener('click', async () => {
    const file = offered;
    offered = null;
    confirmation.close();
    if (!file)
        return;
    const message = await replaceList(new Uint8Array(await file.arrayBuffer()));
    report(message ? `The list was left as it was: ${message}.`
        : `The list now holds ${file.name}, ${file.size} bytes.`);
});

choose.addEventListener('click', async () => {
    let file;
    try {
        // An open picker, since a save picker may empty the file it is given.
        [file] = await window.showOpenFilePicker({
            id: 'unitlist', mode: 'readwrite',
            types: [{ description: 'Unit list', accept: { 'text/plain': ['.qvl'] } }],
        });
    } catch {
        return; // the player closed the picker
    }
    if (await file.requestPermission({ mode: 'readwrite' }) !== 'granted') {
        report(`${file.name} may not be written: the list was not changed.`);
        return;
    }
    await chooseFile(file);
    await showPlace();
    report(`Save now appends to ${file.name}.`);
});

inBrowser.addEventListener('click', async () => {
    await chooseFile(null);
    await showPlace();
    report('Save now appends to the list in this browser.');
});

document.head.append(element('link', { rel: 'stylesheet', href: 'listpanel.css' }));
document.body.append(panel);
showPlace();
listReady.then((message) => {
    if (message)
        report(`This browser keeps no list for this page: ${message}.`);
});
