// What the page's tests share: the page opened at a scale and ready to calculate, its beeps
// counted, and a control's box read in CSS pixels from the window's client area.

import {openPage} from './browsers.mjs';

// Counts every tone the page starts; the page itself keeps no count.
function CountBeeps()
{
    globalThis.QuorvelBeeps = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function(...args) {
        globalThis.QuorvelBeeps += 1;
        return start.apply(this, args);
    };
}

export async function OpenPage(context, {scale = 1, language = null, path = ''} = {})
{
    const page = await openPage(context.browser, null,
                                {viewport: {width: 800, height: 600, deviceScaleFactor: scale}});
    await page.evaluateOnNewDocument(CountBeeps);
    if (language)
        await page.evaluateOnNewDocument(SetLanguage, language);
    await page.goto(new URL(path, context.url).href);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    return page;
}

// A language the test can change while the page runs: the browser says a change with the
// languagechange event.
function SetLanguage(language)
{
    let current = language;
    Object.defineProperty(Navigator.prototype, 'language', {get: () => current,
                                                            configurable: true});
    Object.defineProperty(Navigator.prototype, 'languages', {get: () => [current],
                                                             configurable: true});
    globalThis.QuorvelSetLanguage = next => {
        current = next;
        window.dispatchEvent(new Event('languagechange'));
    };
}

export function Beeps(page)
{
    return page.evaluate(() => globalThis.QuorvelBeeps);
}

// Left, top, width and height of the element relative to the client area it lies in.
export function Rect(page, id)
{
    return page.evaluate(id => {
        const element = document.getElementById(id);
        const client = element.closest('.client');
        const box = element.getBoundingClientRect();
        const origin = client.getBoundingClientRect();
        // The client area's origin is inside its window's border.
        return [box.left - origin.left - client.clientLeft, box.top - origin.top - client.clientTop,
                box.width, box.height];
    }, id);
}

export function Value(page, id)
{
    return page.$eval(`#${id}`, element => element.value);
}

export function SetValue(page, id, value)
{
    return page.$eval(`#${id}`, (element, value) => {
        element.value = value;
    }, value);
}

export function Focused(page)
{
    return page.evaluate(() => document.activeElement && document.activeElement.id);
}

export async function Selection(page, id)
{
    return page.$eval(`#${id}`, element =>
        element.value.slice(element.selectionStart, element.selectionEnd));
}

// Clicks an element in its middle, or at the given offset in it, with the mouse.
export async function ClickAt(page, id, dx = null, dy = null)
{
    const point = await Point(page, id, dx, dy);
    await page.mouse.click(point.x, point.y);
}

export async function Point(page, selector, dx = null, dy = null)
{
    const css = selector.startsWith('#') || selector.includes(' ') ? selector : `#${selector}`;
    const box = await page.$eval(css, element => {
        const r = element.getBoundingClientRect();
        return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    return {x: box.x + (dx ?? box.width / 2), y: box.y + (dy ?? box.height / 2)};
}

export const SpinNames = ['SpinEdit1', 'SpinEdit2', 'SpinEdit3', 'SpinEdit4', 'SpinEdit5',
                          'SpinEdit7', 'SpinEdit6'];

// The seven figures in the order of the window's table.
export async function SetFigures(page, figures)
{
    for (let i = 0; i < figures.length; ++i)
        await SetValue(page, SpinNames[i], figures[i]);
}
