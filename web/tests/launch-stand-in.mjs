// Stand-in for browsers.mjs until it lands: launches Debian's browsers headless with their
// profiles in a folder of the test's own.
import puppeteer from 'puppeteer-core';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const browserNames = ['chromium', 'firefox'];

export async function launch(name) {
  const home = mkdtempSync(join(tmpdir(), `quorvel-${name}-`));
  const env = { ...process.env, HOME: home, TMPDIR: home, XDG_CONFIG_HOME: join(home, 'config'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_DATA_HOME: join(home, 'data') };
  if (name === 'chromium')
    return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, env,
      args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
        '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync'], protocolTimeout: 60000 });
  return puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
    headless: true, env, protocolTimeout: 60000 });
}
