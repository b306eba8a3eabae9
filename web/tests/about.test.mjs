// The About window: hidden at start, shown by About at its size and place, modeless and above the
// main window, one at a time, closed by its caption's button and shown again where it was.

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {withBrowsers} from './browsers.mjs';
import {ClickAt, Focused, OpenPage, Point, Rect, Value} from './window.mjs';

const Labels = {
    GroupBox1: [0, 0, 257, 161],
    Form2Label5: [56, 16, 127, 13],
    Form2Label1: [40, 40, 168, 13],
    Form2Label2: [64, 56, 100, 13],
    Form2Label3: [16, 88, 129, 13],
    Form2Label4: [16, 104, 96, 13],
    Form2Label6: [16, 120, 237, 13],
    Form2Label7: [16, 136, 153, 13],
};

function Shown(page)
{
    return page.$eval('#Form2Frame', frame => !frame.hidden);
}

function Active(page, id)
{
    return page.$eval(`#${id}`, frame => frame.classList.contains('active'));
}

// The window's frame's place in the viewport.
function Place(page)
{
    return page.$eval('#Form2Frame', frame => {
        const box = frame.getBoundingClientRect();
        return [box.left, box.top];
    });
}

// The window whose part the point shows: the one on top there.
function OnTopAt(page, point)
{
    return page.evaluate(({x, y}) => document.elementFromPoint(x, y).closest('.window').id, point);
}

withBrowsers('About', context => {
    for (const scale of [1, 2]) {
        test(`About shows the window at its size and place, and activates it at ${scale * 100} %`,
             async () => {
                 const page = await OpenPage(context, {scale});
                 assert.equal(await Shown(page), false);
                 await ClickAt(page, 'Button4');
                 assert.equal(await Shown(page), true);
                 assert.equal(await page.$eval('#Form2Caption', e => e.textContent), 'About');
                 assert.equal(await page.$eval('#Form2Label5', e => e.textContent),
                              'Program version 1.0.0 beta');
                 assert.deepEqual(await Rect(page, 'Form2'), [0, 0, 257, 162]);
                 for (const [id, rect] of Object.entries(Labels))
                     assert.deepEqual(await Rect(page, id), rect, id);
                 for (const id of Object.keys(Labels).slice(1))
                     assert.notEqual(await page.$eval(`#${id}`, e => e.textContent), '', id);
                 assert.equal(await Active(page, 'Form2Frame'), true);
                 assert.equal(await Active(page, 'Form1Frame'), false);
                 assert.equal(await Focused(page), 'Form2Frame');
                 // In the middle of the viewport, the first time.
                 const [left, top] = await Place(page);
                 const size = await page.$eval('#Form2Frame', frame => [frame.offsetWidth,
                                                                         frame.offsetHeight]);
                 assert.ok(Math.abs(left + size[0] / 2 - 400) <= 1, `${left}`);
                 assert.ok(Math.abs(top + size[1] / 2 - 300) <= 1, `${top}`);
                 assert.deepEqual(page.errors, []);
                 await page.close();
             });
    }

    test('the main window stays usable beside it, under it', async () => {
        const page = await OpenPage(context);
        await ClickAt(page, 'Button4');
        // Where the two overlap, the About window is on top, the main window active or not.
        const inside = await Point(page, 'Form2Frame', 10, 40);
        assert.equal(await OnTopAt(page, inside), 'Form2Frame');
        await ClickAt(page, 'Edit1', 10);
        assert.equal(await Active(page, 'Form1Frame'), true);
        await page.keyboard.type('Knight');
        assert.match(await Value(page, 'Edit1'), /Knight/);
        assert.equal(await OnTopAt(page, inside), 'Form2Frame');
        assert.equal(await Shown(page), true);
        await page.close();
    });

    test('a second About leaves the open window where it is, unactivated', async () => {
        const page = await OpenPage(context);
        await ClickAt(page, 'Button4');
        // Moved by its caption first.
        const caption = await Point(page, 'Form2Caption');
        await page.mouse.move(caption.x, caption.y);
        await page.mouse.down();
        await page.mouse.move(caption.x + 60, caption.y + 90, {steps: 4});
        await page.mouse.up();
        const moved = await Place(page);
        await ClickAt(page, 'Edit1', 10);
        await ClickAt(page, 'Button4');
        assert.deepEqual(await Place(page), moved);
        assert.equal(await Focused(page), 'Button4');
        assert.equal(await Active(page, 'Form2Frame'), false);
        assert.equal(await Active(page, 'Form1Frame'), true);
        await page.close();
    });

    test('its caption\'s button hides it, and About shows it again where it was', async () => {
        const page = await OpenPage(context);
        await ClickAt(page, 'Button4');
        const caption = await Point(page, 'Form2Caption');
        await page.mouse.move(caption.x, caption.y);
        await page.mouse.down();
        await page.mouse.move(caption.x - 50, caption.y + 100, {steps: 4});
        await page.mouse.up();
        const moved = await Place(page);
        await ClickAt(page, 'Form2Close');
        assert.equal(await Shown(page), false);
        // The program goes on.
        assert.equal(await page.$eval('#Form1Frame', frame => frame.hidden || frame.inert), false);
        await ClickAt(page, 'Button4');
        assert.equal(await Shown(page), true);
        assert.deepEqual(await Place(page), moved);
        assert.equal(await Active(page, 'Form2Frame'), true);
        await page.close();
    });
});
