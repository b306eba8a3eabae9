// The steps the offline, update and header tests share: the built site and its files, and what
// a player does on the page (Calculate, Save) with what the unit list then holds.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// The site folder scripts/web/build-web.sh made.
export function builtSite() {
  const site = resolve(process.env.QUORVEL_WEB_SITE ?? join(root, 'build-web/site'));
  if (!existsSync(join(site, 'index.html')))
    throw new Error(`no site in ${site}: run scripts/web/build-web.sh first`);
  return site;
}

// Every file of a site but its service worker, by SHA-256.
export function siteFiles(site) {
  const files = {};
  for (const entry of readdirSync(site, { withFileTypes: true }))
    if (entry.isFile() && entry.name !== 'sw.js')
      files[entry.name] = createHash('sha256').update(readFileSync(join(site, entry.name)))
        .digest('hex');
  return files;
}

// Polls fn in the page until it returns something true, for at most timeout milliseconds.
export async function waitFor(page, fn, what, arg, timeout = 20_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Clicks Calculate until the page can calculate; returns the two results.
export async function calculate(page) {
  // A tab behind another draws no frames, and a click waits for one.
  await page.bringToFront();
  await page.waitForSelector('#Button2', { timeout: 20_000 });
  return waitFor(
    page,
    () => {
      document.getElementById('Button2').click();
      const total = document.getElementById('Edit2').value;
      return total && [total, document.getElementById('Edit3').value];
    },
    'Calculate to give a result',
  );
}

// The names at the start of each line of units.qvl in the origin's private file system, once it
// has at least count lines.
export function unitList(page, count) {
  return waitFor(
    page,
    async (count) => {
      const root = await navigator.storage.getDirectory();
      const text = await (await (await root.getFileHandle('units.qvl')).getFile()).text();
      const lines = text.split('\r\n').filter((line) => line !== '');
      return lines.length >= count && lines.map((line) => line.replace(/\s+\S+$/, ''));
    },
    `${count} lines in the unit list`,
    count,
  );
}

// Types the name as a player does and saves; waits for its line.
export async function save(page, name) {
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
  if (names.at(-1) !== name) throw new Error(`saved ${names.at(-1)}, not ${name}`);
}
