// What the offline, update and header tests share: a site's files by hash, and what a player
// does on the page (waiting for it to start, Calculate, Save) with what the unit list then holds.
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';

import {stepTimeout} from './browsers.mjs';

// Every file of a site but its service worker, by SHA-256.
export function siteFiles(site)
{
    const files = {};
    for (const entry of readdirSync(site, {withFileTypes: true}))
        if (entry.isFile() && entry.name !== 'sw.js')
            files[entry.name] =
                createHash('sha256').update(readFileSync(join(site, entry.name))).digest('hex');
    return files;
}

// Calls fn in the page until it gives something true; gives that.
export async function waitFor(page, fn, what, arg)
{
    const end = Date.now() + stepTimeout;
    for (;;) {
        const value = await page.evaluate(fn, arg).catch(() => undefined);
        if (value)
            return value;
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise(done => setTimeout(done, 50));
    }
}

// Until the window takes input: the page has its module and has drawn the window.
export function started(page)
{
    return waitFor(page, () => {
        const frame = document.getElementById('Form1Frame');
        return frame !== null && !frame.inert;
    }, 'the page to start');
}

// Clicks Calculate once the page has started; gives the two results.
export async function calculate(page)
{
    // A tab behind another draws no frames, and a click waits for one.
    await page.bringToFront();
    await started(page);
    await page.evaluate(() => { document.getElementById('Edit2').value = ''; });
    await page.click('#Button2');
    return waitFor(page, () => {
        const total = document.getElementById('Edit2').value;
        return total && [total, document.getElementById('Edit3').value];
    }, 'Calculate to give a result');
}

// The names at the start of the lines of units.qvl in the origin's private file system, once it
// has at least count lines.
export function unitList(page, count)
{
    return waitFor(page, async count => {
        const root = await navigator.storage.getDirectory();
        const text = await (await (await root.getFileHandle('units.qvl')).getFile()).text();
        const lines = text.split('\r\n').filter(line => line !== '');
        return lines.length >= count && lines.map(line => line.replace(/\s+\S+$/, ''));
    }, `${count} lines in the unit list`, count);
}

// Types the name as a player does and saves; waits for its line.
export async function save(page, name)
{
    const before = await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        const file = await root.getFileHandle('units.qvl').catch(() => null);
        return file ? (await (await file.getFile()).text()).split('\r\n').length - 1 : 0;
    });
    await page.bringToFront();
    await page.click('#Edit1');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type(name);
    await page.click('#Button3');
    const names = await unitList(page, before + 1);
    if (names.at(-1) !== name)
        throw new Error(`saved ${names.at(-1)}, not ${name}`);
}
