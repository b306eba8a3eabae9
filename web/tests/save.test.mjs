// Save as the window does it: the beep first, the name and the coefficient shown written as one
// line, nothing in the window changed; a failing save shows the error box, modal, with the
// desktop's text and caption, and the window goes on with all its texts.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {withBrowsers} from './browsers.mjs';
import {listBytes, listReady, setList} from './storage-page.mjs';
import {Beeps, ClickAt, Focused, OpenPage, SetFigures, SetValue, Value} from './window.mjs';

const Boxes = ['Edit1', 'SpinEdit1', 'SpinEdit2', 'SpinEdit3', 'SpinEdit4', 'SpinEdit5',
               'SpinEdit7', 'SpinEdit6', 'Edit2', 'Edit3'];

// The list as a test sets it, once the first visit's preparation of it is done.
async function StartList(page, bytes)
{
    await listReady(page);
    await setList(page, bytes);
}

async function Texts(page)
{
    return Promise.all(Boxes.map(id => Value(page, id)));
}

// Waits until the list holds count lines, for at most 20 s.
async function WaitForLines(page, count)
{
    for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
        const list = await listBytes(page);
        if (Buffer.isBuffer(list) && list.toString('utf8').split('\r\n').length - 1 >= count)
            return;
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    throw new Error(`the list did not get ${count} lines`);
}

function ErrorBox(page)
{
    return page.evaluate(() => {
        const box = document.getElementById('ErrorBox');
        return {
            Open: box.open,
            Modal: box.matches(':modal'),
            Caption: document.getElementById('ErrorBoxCaption').textContent,
            Text: document.getElementById('ErrorBoxText').textContent,
            Buttons: [...box.querySelectorAll('button')].map(button => button.textContent),
            Icon: !!box.querySelector('.errorbox-icon'),
        };
    });
}

// How far the error box's centre lies from the viewport's, in CSS pixels: a message box stands in
// the middle of the screen, not in a corner away from the window.
function ErrorBoxOffCentre(page)
{
    return page.evaluate(() => {
        const r = document.getElementById('ErrorBox').getBoundingClientRect();
        const root = document.documentElement;
        return [Math.abs(r.left + r.width / 2 - root.clientWidth / 2),
                Math.abs(r.top + r.height / 2 - root.clientHeight / 2)];
    });
}

withBrowsers('Save', context => {
    test('Save before Calculate writes the coefficient 1, with the beep', async () => {
        const page = await OpenPage(context, {language: 'en-US'});
        await StartList(page, Buffer.alloc(0));
        const before = await Texts(page);
        await ClickAt(page, 'Button3');
        await WaitForLines(page, 1);
        assert.equal((await listBytes(page)).toString('utf8'), `Unit${' '.repeat(17)}1\r\n`);
        assert.equal(await Beeps(page), 1);
        assert.deepEqual(await Texts(page), before);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('Save writes the coefficient shown, not the figures changed since', async () => {
        const page = await OpenPage(context, {language: 'de-DE'});
        await StartList(page, Buffer.alloc(0));
        await SetValue(page, 'Edit1', 'Knight');
        await SetFigures(page, ['2', '3', '5', '5', '10', '20', '3']);
        await ClickAt(page, 'Button2');
        await SetFigures(page, ['100', '100', '100', '1', '1', '1', '1']);
        await ClickAt(page, 'Button3');
        await WaitForLines(page, 1);
        assert.equal((await listBytes(page)).toString('utf8'),
                     `Knight${' '.repeat(15)}4,33333333333333\r\n`);
        assert.equal(await Value(page, 'Edit3'), '4,33333333333333');
        await page.close();
    });

    test('a save that fails shows the error box, modal, and the window goes on', async () => {
        const page = await OpenPage(context, {language: 'en-US'});
        await StartList(page, null);
        await SetValue(page, 'Edit1', 'Knight');
        const before = await Texts(page);
        await ClickAt(page, 'Button3');
        await page.waitForFunction(() => document.getElementById('ErrorBox').open);
        assert.deepEqual(await ErrorBox(page), {Open: true, Modal: true, Caption: 'quorvel',
                                                Text: 'File not found.', Buttons: ['OK'],
                                                Icon: true});
        for (const off of await ErrorBoxOffCentre(page))
            assert.ok(off <= 1, `the error box stands ${off} px off the viewport's centre`);
        // The beep came first, also for a save that fails.
        assert.equal(await Beeps(page), 1);
        assert.equal(await Focused(page), 'ErrorBoxOK');
        // The windows take no input while it is shown.
        await ClickAt(page, 'Button2');
        await ClickAt(page, 'Button4');
        await page.keyboard.press('Tab');
        assert.notEqual(await Focused(page), 'Edit1');
        assert.equal(await page.$eval('#Form2Frame', frame => frame.hidden), true);
        assert.equal((await ErrorBox(page)).Open, true);
        assert.deepEqual(await Texts(page), before);
        await ClickAt(page, 'ErrorBoxOK');
        assert.equal((await ErrorBox(page)).Open, false);
        assert.equal(await Focused(page), 'Button3');
        assert.deepEqual(await Texts(page), before);
        // The list is left as it was: still missing.
        assert.equal(await listBytes(page), 'NotFoundError');
        // And the window works on.
        await ClickAt(page, 'Button2');
        assert.equal(await Value(page, 'Edit2'), '1-1');
        await ClickAt(page, 'Button4');
        assert.equal(await page.$eval('#Form2Frame', frame => frame.hidden), false);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
