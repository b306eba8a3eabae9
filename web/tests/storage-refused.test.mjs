// Save where the browser refuses the page its storage: the error box's message, in each way a
// player can come to it.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { browserNames, launch, openPage, removeFolder, scratch, serve } from './browsers.mjs';
import {
    clickSave, lines, listBytes, listReady, openWindow, saveUnit,
} from './storage-page.mjs';

// Chromium's setting that blocks every site's data, written into the profile (where launch keeps
// it) before the browser starts.
function blockSiteData(folder) {
    const settings = join(folder, 'chromium-profile', 'Default');
    mkdirSync(settings, { recursive: true });
    writeFileSync(join(settings, 'Preferences'),
        JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    return {};
}

const refusals = {
    chromium: [['site data blocked in the settings', blockSiteData]],
    firefox: [
        ['a private window', () => ({ prefs: { 'browser.privatebrowsing.autostart': true } })],
        ['cookies and site data blocked in the settings',
            () => ({ prefs: { 'network.cookie.cookieBehavior': 2 } })],
    ],
};

for (const name of browserNames) {
    describe(`Save in ${name} with its storage refused`, { timeout: 300000 }, () => {
        let server;
        before(async () => {
            server = await serve();
        });
        after(async () => {
            await server?.close();
        });

        for (const [how, options] of refusals[name]) {
            it(`reports "File access denied" with ${how}`, async () => {
                const folder = scratch();
                const browser = await launch(name, folder, options(folder));
                try {
                    const page = await openWindow({ open: () => openPage(browser, server.url) });
                    assert.equal(await listReady(page), 'File access denied');
                    assert.equal(await saveUnit(page, 'Knight', '1'), 'File access denied');
                    assert.deepEqual(await clickSave(page), ['quorvel', 'File access denied.']);
                    assert.equal(await listBytes(page), 'SecurityError');
                } finally {
                    await browser.close();
                    removeFolder(folder);
                }
            });
        }

        // Chromium's incognito window gives the page storage that ends with the window.
        if (name === 'chromium')
            it('keeps a list in an incognito window until the window closes', async () => {
                const folder = scratch();
                const browser = await launch(name, folder);
                try {
                    // Each window starts from an empty list of its own.
                    for (let visit = 0; visit < 2; visit++) {
                        const context = await browser.createBrowserContext();
                        const page = await context.newPage();
                        await page.goto(server.url, { waitUntil: 'load' });
                        assert.equal(await saveUnit(page, 'Knight', '1'), '');
                        assert.deepEqual(await listBytes(page), lines(`Knight${' '.repeat(15)}1`));
                        await context.close();
                    }
                } finally {
                    await browser.close();
                    removeFolder(folder);
                }
            });
    });
}
