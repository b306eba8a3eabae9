// In each browser, the time from navigation until the page can calculate, over fresh loads of
// the served site, and one Calculate's time in its module. The page can calculate once its
// window takes input (Form1Frame no longer inert); a site without that window counts the
// module's instantiation instead.
import {browserNames, launch, openPage, removeFolder, scratch, serve, siteFolder}
    from '../../web/tests/browsers.mjs';

const rounds = Number(process.argv[2] || 20);

// Installed before the page's own scripts: the moment the window stops being inert, in
// milliseconds since navigation began.
function watchReady() {
    const started = performance.now.bind(performance);
    new MutationObserver((records, observer) => {
        const frame = document.getElementById('Form1Frame');
        if (frame && !frame.inert) {
            globalThis.quorvelReadyAt = started();
            observer.disconnect();
        }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['inert'],
                          childList: true});
}

async function readyTime(page, url) {
    await page.goto(url, {waitUntil: 'load'});
    const hasWindow = await page.evaluate(() => !!document.getElementById('Form1Frame'));
    if (hasWindow) {
        await page.waitForFunction(() => globalThis.quorvelReadyAt !== undefined);
        return page.evaluate(() => globalThis.quorvelReadyAt);
    }
    return page.evaluate(async () => {
        const {default: createQuorvel} = await import('./quorvel.mjs');
        await createQuorvel();
        return performance.now();
    });
}

function calculateTime(page) {
    return page.evaluate(async () => {
        const {default: createQuorvel} = await import('./quorvel.mjs');
        const quorvel = await createQuorvel();
        const figures = {DamageMin: 2, DamageMax: 3, AttackSkill: 5, DefenseSkill: 5,
                         HitPoints: 10, Quantity: 20, EnemyDefenseSkill: 3};
        const count = 100000;
        const start = performance.now();
        for (let i = 0; i < count; ++i) {
            figures.Quantity = 1 + (i % 9999);
            quorvel.Calculate(figures, '.');
        }
        return (performance.now() - start) * 1e6 / count;
    });
}

const site = await serve(siteFolder);
try {
    for (const name of browserNames) {
        const folder = scratch(`quorvel-bench-${name}-`);
        const browser = await launch(name, folder);
        try {
            const times = [];
            for (let round = 0; round < rounds; ++round) {
                const page = await openPage(browser, null);
                await page.evaluateOnNewDocument(watchReady);
                times.push(await readyTime(page, site.url));
                await page.close();
            }
            times.sort((a, b) => a - b);
            const page = await openPage(browser, site.url);
            const nanoseconds = await calculateTime(page);
            console.log(`${name}: navigation to calculating ${times[rounds >> 1].toFixed(0)} ms ` +
                        `median (${times[0].toFixed(0)} to ${times[rounds - 1].toFixed(0)}, ` +
                        `${rounds} loads); one Calculate ${nanoseconds.toFixed(0)} ns`);
        } finally {
            await browser.close();
            removeFolder(folder);
        }
    }
} finally {
    await site.close();
}
