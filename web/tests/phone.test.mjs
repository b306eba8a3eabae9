// The page on a phone: a viewport of 360 x 740 CSS pixels with touch and a device pixel ratio of
// 3, in each browser. Chromium emulates the device itself (puppeteer's isMobile and hasTouch);
// Firefox's WebDriver BiDi takes the viewport and the pixel ratio, and its own setting makes the
// primary pointer a coarse one, as a touch screen's is; both send real touch input. The window
// is drawn to the screen's width with every label whole, every control answers a touch where it
// is drawn, an arrow repeats while held, the figure boxes ask for a numeric keyboard while the
// hardware keyboard's keys keep their rules, and pinch zoom stays allowed. A picture of the
// viewport is kept for a reader: its path is printed.

import assert from 'node:assert/strict';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {before, test} from 'node:test';

import {openPage, withBrowsers} from './browsers.mjs';
import {Focused, SetFigures, Value} from './window.mjs';

const Phone = {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The main window's outer size at 100 %, its border and caption included.
const WindowSize = [203, 311];
// Room the page leaves at each side of the window.
const MarginPx = 8;

// Places in the main window's client area at 100 % (as the desktop has them) of some controls.
const Places = {
    Edit1: [64, 5, 129, 21],
    SpinEdit6: [120, 152, 49, 22],
    Button2: [128, 53, 65, 28],
    Button4: [8, 264, 41, 17],
    Label8: [16, 155, 93, 13],
};

// Every control a touch must reach, as a selector.
const Touchable = ['#Edit1', '#Button1', '#Button2', '#Button3', '#Button4', '#Edit2', '#Edit3',
                   '#Memo1', '#Form1Close'];
for (const n of [1, 2, 3, 4, 5, 6, 7])
    Touchable.push(`#SpinEdit${n}`, `#SpinEdit${n}Box .arrow.up`, `#SpinEdit${n}Box .arrow.down`);

async function Box(page, selector)
{
    return page.$eval(selector, element => {
        const r = element.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height, right: r.right,
                bottom: r.bottom};
    });
}

async function Middle(page, selector)
{
    const box = await Box(page, selector);
    return [box.left + box.width / 2, box.top + box.height / 2];
}

async function Tap(page, selector)
{
    const [x, y] = await Middle(page, selector);
    await page.touchscreen.tap(x, y);
}

// Whether the point is in the viewport and what lies under it is the element or inside it, or,
// with under, the element named so (the client area a label's text may reach past its box into).
function Reaches(page, selector, x, y, under = null)
{
    return page.$eval(selector, (element, x, y, under) => {
        const inside = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight;
        const hit = document.elementFromPoint(x, y);
        return inside && hit !== null &&
               (hit === element || element.contains(hit) || (under !== null && hit.id === under));
    }, x, y, under);
}

// Once the page has drawn what it has just been given.
function Drawn(page)
{
    return page.evaluate(() => new Promise(done => requestAnimationFrame(() => done())));
}

async function OpenPhone(context)
{
    const page = await openPage(context.browser, null, {viewport: null});
    await page.setViewport(Phone);
    await page.goto(context.url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    return page;
}

withBrowsers('The page on a phone', context => {
    let page;
    let scale;

    before(async () => {
        page = await OpenPhone(context);
    });

    test('the viewport is the phone\'s and lets the player pinch to zoom', async () => {
        assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio,
                                                    matchMedia('(pointer: coarse)').matches]),
                         [360, 740, 3, true]);
        const viewport = await page.$eval('meta[name="viewport"]', meta => meta.content);
        assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/i, viewport);
        assert.deepEqual(await page.evaluate(() => [getComputedStyle(document.documentElement).
            touchAction, getComputedStyle(document.body).touchAction]), ['auto', 'auto']);
    });

    test('the window is drawn to the screen\'s width, its controls in their places', async () => {
        const frame = await Box(page, '#Form1Frame');
        scale = frame.width / WindowSize[0];
        assert.ok(Math.abs(frame.left - MarginPx) < 0.5 &&
                  Math.abs(frame.right - (360 - MarginPx)) < 0.5, JSON.stringify(frame));
        assert.ok(Math.abs(frame.height - WindowSize[1] * scale) < 0.5, JSON.stringify(frame));
        assert.ok(frame.bottom <= 740, JSON.stringify(frame));
        const client = await Box(page, '#Form1');
        for (const [id, place] of Object.entries(Places)) {
            const box = await Box(page, `#${id}`);
            const drawn = [box.left - client.left, box.top - client.top, box.width, box.height];
            // The client area's own border-box starts inside the window's border.
            for (let i = 0; i < 4; ++i)
                assert.ok(Math.abs(drawn[i] - place[i] * scale) < 0.6,
                          `${id}: ${drawn} against ${place} x ${scale}`);
        }
        // The page below the window starts below the window as drawn.
        const panel = await Box(page, '#UnitList');
        assert.ok(panel.top >= frame.bottom, `${panel.top} < ${frame.bottom}`);
        // The picture for a reader.
        const picture = join(tmpdir(), `quorvel-web-phone-${context.name}.png`);
        await page.screenshot({path: picture});
        console.log(`The phone's viewport in ${context.name}: ${picture}`);
    });

    test('every label is whole, on the screen and uncovered', async () => {
        const labels = await page.$$eval('#Form1 .label', all => all.map(label => label.id));
        assert.equal(labels.length, 11);
        for (const id of labels) {
            const text = await Box(page, `#${id} > span`);
            const label = await Box(page, `#${id}`);
            assert.ok(text.left >= 0 && text.right <= 360 && text.top >= 0 && text.bottom <= 740,
                      `${id} ${JSON.stringify(text)}`);
            assert.ok(text.right <= label.right + 0.5 * scale, `${id} ends beyond its box`);
            // No other control lies over any part of its text.
            for (const fx of [0.05, 0.5, 0.95]) {
                const x = text.left + fx * text.width;
                const y = text.top + text.height / 2;
                assert.ok(await Reaches(page, `#${id}`, x, y, 'Form1'),
                          `${id} covered at ${x}, ${y}`);
            }
        }
    });

    test('every control answers a touch where it is drawn', async () => {
        for (const selector of Touchable) {
            const box = await Box(page, selector);
            // A touch's own size, at least a third of a fingertip's, fits on it.
            assert.ok(box.width >= 16 && box.height >= 16, `${selector} ${JSON.stringify(box)}`);
            const [x, y] = await Middle(page, selector);
            assert.ok(await Reaches(page, selector, x, y), `${selector} not reached at ${x}, ${y}`);
        }
        // Real touches: into the boxes, on Calculate, About and its caption's button.
        await SetFigures(page, ['2', '3', '5', '5', '10', '20', '3']);
        for (const id of ['Edit1', 'SpinEdit4', 'Edit3', 'SpinEdit6']) {
            await Tap(page, `#${id}`);
            assert.equal(await Focused(page), id);
        }
        await Tap(page, '#Button2');
        assert.deepEqual([await Value(page, 'Edit2'), await Value(page, 'Edit3')],
                         ['44-67', '4.33333333333333']);
        await Tap(page, '#Button4');
        await page.waitForSelector('#Form2Frame:not([hidden])');
        await Drawn(page);
        const about = await Box(page, '#Form2Frame');
        assert.ok(about.left >= 0 && about.right <= 360 && about.top >= 0 && about.bottom <= 740,
                  JSON.stringify(about));
        assert.ok(about.width > 259, `About is drawn at ${about.width} px`);
        assert.ok(await Reaches(page, '#Form2Close', ...await Middle(page, '#Form2Close')));
        await Tap(page, '#Form2Close');
        await page.waitForSelector('#Form2Frame[hidden]');
    });

    test('an arrow steps once when touched, and repeats while held', async () => {
        await page.$eval('#SpinEdit5', box => {
            box.value = '10';
        });
        await Tap(page, '#SpinEdit5Box .arrow.up');
        assert.equal(await Value(page, 'SpinEdit5'), '11');
        assert.equal(await Focused(page), 'SpinEdit5');
        // The touch called up no on-screen keyboard; a touch in the box itself does.
        assert.equal(await page.$eval('#SpinEdit5', box => box.inputMode), 'none');
        await Tap(page, '#SpinEdit5');
        assert.equal(await page.$eval('#SpinEdit5', box => box.inputMode), 'numeric');

        const [x, y] = await Middle(page, '#SpinEdit5Box .arrow.down');
        const touch = await page.touchscreen.touchStart(x, y);
        const started = Date.now();
        await new Promise(done => setTimeout(done, 1500));
        await touch.end();
        const held = Date.now() - started;
        const steps = 11 - Number(await Value(page, 'SpinEdit5'));
        // The first repeat after 400 ms, then one each 100 ms, and the step of the release.
        assert.ok(steps >= 4 && steps <= 2 + Math.floor((held - 400) / 100),
                  `${steps} steps in ${held} ms`);
    });

    test('the figure boxes ask for a numeric keyboard; a hardware one keeps the rules',
         async () => {
        await page.focus('#SpinEdit3');
        for (const n of [1, 2, 3, 4, 5, 6, 7])
            assert.equal(await page.$eval(`#SpinEdit${n}`, box => box.inputMode), 'numeric');
        await page.$eval('#SpinEdit3', box => box.select());
        await page.keyboard.type('7a');
        assert.equal(await Value(page, 'SpinEdit3'), '7');
        await page.keyboard.press('ArrowUp');
        assert.equal(await Value(page, 'SpinEdit3'), '8');
    });

    // Firefox's coarse pointer is the whole browser's setting: there the window at its desktop
    // size is layout.test.mjs's.
    if (context.chromium)
        test('with a mouse the window keeps the desktop\'s size', async () => {
            const desktop = await openPage(context.browser, context.url,
                                           {viewport: {width: 360, height: 740}});
            await desktop.waitForFunction(() => !document.getElementById('Form1Frame').inert);
            const frame = await Box(desktop, '#Form1Frame');
            assert.deepEqual([frame.width, frame.height], WindowSize);
            assert.equal(await desktop.$eval('#Form1Frame', f => getComputedStyle(f).transform),
                         'none');
            await desktop.close();
        });
}, {prefs: {'ui.primaryPointerCapabilities': 1}});
