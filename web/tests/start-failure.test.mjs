// A page that cannot have its module tells the player why, instead of showing a window that never
// takes input: the module's code missing from the host, or a browser that runs no WebAssembly.
import assert from 'node:assert/strict';
import {cpSync, rmSync} from 'node:fs';
import {join} from 'node:path';
import {after, test} from 'node:test';

import {waitFor} from './app-steps.mjs';
import {openPage, removeFolder, scratch, siteFolder, withBrowsers} from './browsers.mjs';

// The site as a host that lost the module's code would serve it.
const work = scratch('quorvel-start-failure-');
const noCode = join(work, 'no-code');
cpSync(siteFolder, noCode, {recursive: true});
rmSync(join(noCode, 'quorvel.wasm'));
after(() => removeFolder(work));

// What the page says in place of the window, once it says it.
function failure(page)
{
    return waitFor(page, () => {
        const failed = document.getElementById('Failed');
        return !failed.hidden && failed.textContent;
    }, 'the page to say that it could not start');
}

const cases = [
    {what: 'the module\'s code missing from the host', path: 'no-code/',
     reason: /^Quorvel info could not start: .*quorvel\.wasm: 404/},
    {what: 'a browser that runs no WebAssembly', path: '', noWebAssembly: true,
     reason: /^Quorvel info could not start: .*WebAssembly/},
];

withBrowsers('a page that cannot start says why', context => {
    for (const {what, path, noWebAssembly, reason} of cases)
        test(what, async () => {
            const page = await openPage(context.browser);
            if (noWebAssembly)
                await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
            await page.goto(new URL(path, context.url).href, {waitUntil: 'load'});
            assert.match(await failure(page), reason);
            assert.equal(await page.evaluate(() => document.getElementById('Form1Frame').inert),
                         true);
            await page.close();
        });
}, {extra: {'/no-code/': noCode}});
