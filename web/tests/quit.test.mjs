// Quit and the main window's caption button end the program as far as a browser lets a page end:
// a window the page's own script opened closes; any other says that the program has ended and
// takes no more input, and the About window goes with the main window.

import assert from 'node:assert/strict';
import {cpSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, test} from 'node:test';

import {removeFolder, scratch, siteFolder, withBrowsers} from './browsers.mjs';
import {Beeps, ClickAt, OpenPage} from './window.mjs';

// What the page shows and takes once the program has ended.
function Ended(page)
{
    return page.evaluate(() => {
        const ended = document.getElementById('Ended');
        return {
            Ended: !ended.hidden && ended.textContent,
            Main: !document.getElementById('Form1Frame').hidden,
            About: !document.getElementById('Form2Frame').hidden,
            // Anything else the page shows, the unit list's panel among them.
            Shown: [...document.body.children]
                       .filter(other => other !== ended && other.checkVisibility())
                       .map(other => other.id),
            Focused: document.activeElement === document.body || !document.activeElement,
            Usable: [...document.querySelectorAll('input, button, textarea')]
                        .filter(control => !control.closest('[inert]')).map(control => control.id),
        };
    });
}

const EndedText = 'Quorvel info has ended. Reload the page to start it again.';

// The site with the unit list's panel coming 3 s after the window, as over a slow network, so
// that the player can quit before it is there.
const slowSite = scratch('quorvel-slow-panel-');
cpSync(siteFolder, slowSite, {recursive: true});
writeFileSync(join(slowSite, 'listpanel.js'),
              'await new Promise(done => setTimeout(done, 3000));\n' +
                  readFileSync(join(siteFolder, 'listpanel.js'), 'utf8'));
after(() => removeFolder(slowSite));

withBrowsers('Quit', context => {
    for (const [how, id] of [['Quit', 'Button1'], ['the caption\'s close button', 'Form1Close']]) {
        test(`${how} in a tab the player opened: the page says it has ended`, async () => {
            const page = await OpenPage(context);
            // A tab with a history of its own is one no script may close.
            await page.goto(new URL('?again', context.url).href);
            await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
            assert.ok(await page.evaluate(() => history.length) >= 2);
            await page.waitForSelector('#UnitList');
            await ClickAt(page, 'Button4');
            await ClickAt(page, id);
            assert.deepEqual(await Ended(page), {Ended: EndedText, Main: false, About: false,
                                                 Shown: [], Focused: true, Usable: []});
            assert.equal(await page.title(), 'Quorvel info has ended');
            // Keys and clicks reach nothing.
            await page.keyboard.type('12');
            await page.keyboard.press('Tab');
            await page.keyboard.press('Enter');
            await page.mouse.click(10, 10);
            assert.deepEqual((await Ended(page)).Usable, []);
            assert.equal(await Beeps(page), 0);
            assert.deepEqual(page.errors, []);
            await page.close();
        });

        test(`${how} in a window the page opened: the window closes`, async () => {
            const opener = await OpenPage(context);
            const popup = new Promise(resolve => context.browser.once('targetcreated', resolve));
            await opener.evaluate(url => {
                globalThis.QuorvelWindow = window.open(url, '_blank', 'popup');
            }, context.url);
            const page = await (await popup).page();
            await page.waitForFunction(() => document.getElementById('Form1Frame') &&
                                             !document.getElementById('Form1Frame').inert);
            const closed = new Promise(resolve => page.once('close', resolve));
            await page.click(`#${id}`);
            await Promise.race([closed, new Promise((_, fail) => setTimeout(
                () => fail(new Error('the window did not close')), 20000))]);
            assert.equal(await opener.evaluate(() => globalThis.QuorvelWindow.closed), true);
            await opener.close();
        });
    }

    test('Quit before the unit list\'s panel has come: the panel never shows', async () => {
        const page = await OpenPage(context);
        await page.goto(new URL('slow/?again', context.url).href);
        await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
        assert.equal(await page.$('#UnitList'), null);
        await ClickAt(page, 'Button1');
        await page.waitForSelector('#UnitList', {timeout: 10000});
        assert.deepEqual(await Ended(page), {Ended: EndedText, Main: false, About: false,
                                             Shown: [], Focused: true, Usable: []});
        await page.close();
    });
}, {extra: {'/slow/': slowSite}});
