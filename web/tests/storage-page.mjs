// What the unit list's tests do inside a page: save through the window or the page's storage
// module, and read or set the list directly in the origin's private file system.

// The list's bytes, or the name of the error that reading it threw (NotFoundError when it is
// gone, SecurityError where the browser refuses the page its storage).
export async function listBytes(page) {
    const result = await page.evaluate(async () => {
        try {
            const directory = await navigator.storage.getDirectory();
            const file = await (await directory.getFileHandle('units.qvl')).getFile();
            return Array.from(new Uint8Array(await file.arrayBuffer()));
        } catch (error) {
            return error.name;
        }
    });
    return typeof result === 'string' ? result : Buffer.from(result);
}

// Sets the list's bytes, or removes it with null.
export async function setList(page, bytes) {
    await page.evaluate(async (bytes) => {
        const directory = await navigator.storage.getDirectory();
        if (bytes === null) {
            await directory.removeEntry('units.qvl').catch(() => {});
            return;
        }
        const file = await directory.getFileHandle('units.qvl', { create: true });
        const writable = await file.createWritable();
        await writable.write(new Uint8Array(bytes));
        await writable.close();
    }, bytes === null ? null : Array.from(bytes));
}

// The page's Save without its window: '' or the error's message.
export function saveUnit(page, name, coefficient) {
    return page.evaluate(async (name, coefficient) => {
        const storage = await import('./storage.js');
        return storage.saveUnit(name, coefficient);
    }, name, coefficient);
}

// What the first visit's preparation of the list gave: '' or why it could not make it.
export function listReady(page) {
    return page.evaluate(async () => (await import('./storage.js')).listReady);
}

// Bytes from text: \x escapes for control bytes, the rest as UTF-8.
export function bytes(text) {
    return Buffer.from(text, 'utf8');
}

// The bytes a list of lines gives, each with CR LF.
export function lines(...texts) {
    return bytes(texts.map((text) => `${text}\r\n`).join(''));
}

// Fills the origin's storage to the last byte with files of its own, halving each file until one
// byte no longer fits; gives the names of the files, for emptyStorage.
export function fillStorage(page) {
    return page.evaluate(async () => {
        const directory = await navigator.storage.getDirectory();
        const names = [];
        for (let size = 1 << 20; size >= 1;) {
            const name = `filler-${names.length}`;
            names.push(name);
            try {
                const file = await directory.getFileHandle(name, { create: true });
                const writable = await file.createWritable();
                await writable.write(new Uint8Array(size));
                await writable.close();
            } catch (error) {
                if (error.name !== 'QuotaExceededError')
                    throw error;
                size >>= 1;
            }
        }
        return names;
    });
}

export async function emptyStorage(page, names) {
    await page.evaluate(async (names) => {
        const directory = await navigator.storage.getDirectory();
        for (const name of names)
            await directory.removeEntry(name).catch(() => {});
    }, names);
}

// The page once its window takes input and its first visit has made the list.
export async function openWindow(browser) {
    const page = await browser.open();
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert,
        { timeout: 20000 });
    await listReady(page);
    return page;
}

// Clicks Save and gives the error box's caption and text, closing it, or null when the list
// changed and no box came.
export async function clickSave(page, listBefore) {
    await page.click('#Button3');
    for (const start = Date.now(); Date.now() - start < 20000;) {
        const box = await page.$eval('#ErrorBox', (box) => box.open && [
            document.getElementById('ErrorBoxCaption').textContent,
            document.getElementById('ErrorBoxText').textContent,
        ]);
        if (box) {
            await page.click('#ErrorBoxOK');
            return box;
        }
        const list = await listBytes(page);
        if (listBefore !== undefined && !(Buffer.isBuffer(list) && list.equals(listBefore)))
            return null;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('Save neither changed the list nor showed the error box');
}
