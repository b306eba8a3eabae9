// Save through the window: the line of the name and coefficient boxes as they are shown, and each
// failure in the error box, with the window's texts and the list left as they were.
import assert from 'node:assert/strict';
import { before, it } from 'node:test';

import { withBrowsers } from './browsers.mjs';
import {
    bytes, clickSave, emptyStorage, fillStorage, lines, listBytes, openWindow, setList,
} from './storage-page.mjs';

const Knight = `Knight${' '.repeat(15)}4.33333333333333`;

const boxTexts = (page) => page.evaluate(() => ['Edit1', 'Edit2', 'Edit3']
    .map((id) => document.getElementById(id).value));

withBrowsers('Save through the window', (browser) => {
    let page;

    before(async () => {
        page = await openWindow(browser);
    });

    it('appends the name and the coefficient as the window shows them', async () => {
        await setList(page, bytes(''));
        await page.focus('#Edit1');
        await page.$eval('#Edit1', (box) => box.select());
        await page.keyboard.type('Арбалетчик');
        assert.equal(await clickSave(page, bytes('')), null);
        assert.deepEqual(await listBytes(page), lines(`Арбалетчик${' '.repeat(11)}1`));
    });

    it('shows each failure in the error box and leaves the list as it was', async () => {
        const before = bytes(`${Knight}\r\n\x1A`);
        const origin = new URL(browser.url).origin;
        const failures = [
            ['the list removed', () => setList(page, null), 'File not found.'],
            ['the storage full', async () => {
                await setList(page, before);
                if (browser.chromium) {
                    const { usage } = await page.evaluate(() => navigator.storage.estimate());
                    await (await page.createCDPSession()).send('Storage.overrideQuotaForOrigin',
                        { origin, quotaSize: usage + 256 * 1024 });
                }
                return fillStorage(page);
            }, 'I/O error 112.'],
        ];
        for (const [what, arrange, message] of failures) {
            const fillers = await arrange();
            const list = await listBytes(page);
            const texts = await boxTexts(page);
            assert.deepEqual(await clickSave(page), ['quorvel', message], what);
            assert.deepEqual(await listBytes(page), list, what);
            assert.deepEqual(await boxTexts(page), texts, what);
            if (fillers)
                await emptyStorage(page, fillers);
        }
        if (browser.chromium)
            await (await page.createCDPSession())
                .send('Storage.overrideQuotaForOrigin', { origin });
    });
}, {
    // Firefox's quota for the page, small enough to fill.
    prefs: { 'dom.quotaManager.temporaryStorage.fixedLimit': 10 * 1024 },
});
