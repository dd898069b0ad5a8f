// The page of `loopcart-cli index` in a real browser: Debian's Chromium,
// headless, driven by puppeteer-core. On an index of the samples and the
// shared real cartridges: nothing requested outside the file and no console
// error; the tables hold what `list --json` says; each thumbnail decodes to
// 256 x 192; the search box leaves only matching rows; a column sorts by a
// click and by the keyboard; Tab reaches the search box and the headings.
//   node index_page_test.js LOOPCART_CLI SAMPLES_DIR SHARED_CARTRIDGES_DIR OUTPUT_DIR
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [cli, samples, shared, output] = process.argv.slice(2);
const failures = [];
function check(condition, what) {
  if (!condition)
    failures.push(what);
}

function cartridgesIn(folder) {
  return fs.readdirSync(folder).filter((n) => n.toLowerCase().endsWith('.mdr')).sort()
    .map((n) => path.join(folder, n));
}

// The search filters in an animation frame; two frames later it has run,
// however busy the machine.
function framesPassed(tab) {
  return tab.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

async function main() {
  fs.mkdirSync(output, { recursive: true });
  // A copy of a cartridge with a screen, whose picture the page holds once.
  const copies = path.join(output, 'copies');
  fs.mkdirSync(copies, { recursive: true });
  fs.copyFileSync(path.join(samples, 'healthy.mdr'), path.join(copies, 'healthy copy.mdr'));
  const folders = [samples, copies];
  if (fs.existsSync(shared))
    folders.push(shared);
  else
    console.log(`${shared} is not there: its real cartridges left out of the browser test`);
  const page = path.join(output, 'index.html');
  const indexed = spawnSync(cli, ['index', ...folders, '-o', page, '--force'], { encoding: 'utf8' });
  check(indexed.status === 1, `index exits 1 on the samples (damaged.mdr): ${indexed.status} ${indexed.stderr}`);
  const files = folders.flatMap(cartridgesIn);
  const listed = JSON.parse(spawnSync(cli, ['list', '--json', ...files], { encoding: 'utf8' }).stdout);

  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 900 });
    const pageUrl = 'file://' + path.resolve(page);
    const outside = [];
    const errors = [];
    await tab.setRequestInterception(true);
    tab.on('request', (request) => {
      const url = request.url();
      if (url !== pageUrl && !url.startsWith('data:'))
        outside.push(url);
      request.continue();
    });
    tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    tab.on('pageerror', (error) => errors.push(String(error)));
    await tab.goto(pageUrl, { waitUntil: 'load' });
    check(outside.length === 0, `requests outside the file: ${outside.join(', ')}`);
    check(await tab.$$eval('#carts tr[data-s]', (rows) => rows.length) === 0,
      'entries are made only when their cartridge is opened');
    // Every cartridge opened, as a person would, by a click on its summary.
    // Each click waits for its entries to be in place: they push the
    // summaries below down, and a click aimed before they land misses.
    for (const summary of await tab.$$('#carts summary')) {
      await summary.click();
      await tab.waitForFunction((s) => s.parentElement.open && !s.parentElement.querySelector('template'),
        { timeout: 10000 }, summary);
    }

    // The cartridges' table and each one's entries, as the page holds them.
    const shown = await tab.$$eval('#carts > tbody', (bodies) => bodies.map((body) => {
      const cells = body.rows[0].cells;
      return {
        path: cells[0].textContent,
        label: cells[1].textContent,
        inUse: Number(cells[2].textContent),
        free: Number(cells[3].textContent),
        bad: Number(cells[4].textContent),
        protect: cells[5].textContent,
        entries: Array.from(body.querySelectorAll('tr[data-s]')).map((row) => ({
          index: Number(row.cells[0].textContent),
          name: row.cells[1].textContent,
          kind: row.cells[2].textContent,
          size: Number(row.cells[3].textContent),
        })),
      };
    }));
    check(shown.length === listed.length, `${shown.length} cartridges shown, list gives ${listed.length}`);
    for (const cart of listed) {
      const row = shown.find((s) => s.path === cart.file);
      if (!row) {
        failures.push(`${cart.file} is not in the table`);
        continue;
      }
      check(row.label === (cart.cartridge_name || ''), `${cart.file}: label ${row.label}`);
      check(row.inUse === cart.sectors_in_use && row.free === cart.sectors_free && row.bad === cart.sectors_bad,
        `${cart.file}: sectors ${row.inUse}/${row.free}/${row.bad}`);
      check(row.protect === (cart.write_protected ? 'yes' : 'no'), `${cart.file}: write protection`);
      check(row.entries.length === cart.entries.length, `${cart.file}: ${row.entries.length} entries`);
      cart.entries.forEach((e, i) => {
        const r = row.entries[i] || {};
        check(r.index === e.index && r.name === e.name && r.kind === e.kind && r.size === e.size,
          `${cart.file}: entry ${i} ${JSON.stringify(r)} against ${JSON.stringify(e)}`);
      });
    }

    // Every thumbnail decodes to the screen's size.
    const sizes = await tab.$$eval('img.screen', (images) => Promise.all(images.map((img) => {
      const copy = new Image();
      copy.src = img.src;
      return copy.decode().then(() => [copy.naturalWidth, copy.naturalHeight], () => [0, 0]);
    })));
    check(sizes.length > 0, 'no thumbnail in the page');
    check(sizes.every(([w, h]) => w === 256 && h === 192), `thumbnail sizes ${JSON.stringify(sizes)}`);
    // The copy's screens name the first's pictures and show the same.
    const same = await tab.$$eval('img.screen[data-same]', (images) => images.map((img) =>
      img.src === document.getElementById(img.getAttribute('data-same')).src));
    check(same.length > 0 && same.every((s) => s), `screens shown again: ${JSON.stringify(same)}`);
    check(await tab.$$eval('img.screen[src^="data:"]', (i) => i.length) === sizes.length, 'a screen with no picture');

    // Typing in the search box: only matching rows stay.
    for (const wanted of ['bars', 'draw 0,120', 'protected']) {
      await tab.click('#search', { clickCount: 3 });
      await tab.keyboard.press('Backspace');
      await tab.type('#search', wanted);
      await framesPassed(tab);
      const state = await tab.$$eval('#carts > tbody', (bodies, text) => bodies.map((body) => ({
        hidden: body.hidden,
        self: body.getAttribute('data-s').includes(text) || body.rows[0].cells[0].textContent.toLowerCase().includes(text),
        rows: Array.from(body.querySelectorAll('tr[data-s]')).map((r) => ({
          hidden: r.hidden, match: r.getAttribute('data-s').includes(text) })),
      })), wanted);
      const visible = state.filter((s) => !s.hidden);
      check(visible.length > 0 && visible.length < state.length, `"${wanted}": ${visible.length} cartridges shown`);
      for (const s of state) {
        const anyRow = s.rows.some((r) => r.match);
        check(s.hidden === !(s.self || anyRow), `"${wanted}": a cartridge shown or hidden wrongly`);
        check(s.rows.length > 0 || s.hidden || s.self, `"${wanted}": a cartridge found by its entries shows none`);
        if (!s.hidden && !s.self)
          check(s.rows.every((r) => r.hidden === !r.match), `"${wanted}": an entry row shown or hidden wrongly`);
      }
    }
    await tab.click('#search', { clickCount: 3 });
    await tab.keyboard.press('Backspace');
    await framesPassed(tab);
    check(await tab.$$eval('#carts > tbody', (b) => b.every((x) => !x.hidden)), 'an empty search shows all');

    // Sorting by a click and by the keyboard.
    const column = (n) => tab.$$eval('#carts > tbody', (bodies, n) =>
      bodies.map((b) => b.rows[0].cells[n].getAttribute('data-v')), n);
    const ordered = (keys, numeric, dir) => keys.every((k, i) => i === 0 ||
      (numeric ? dir * (Number(k) - Number(keys[i - 1])) >= 0 : dir * k.localeCompare(keys[i - 1], 'en', { sensitivity: 'variant' }) >= 0 || k === keys[i - 1] || (dir > 0 ? keys[i - 1] < k : keys[i - 1] > k)));
    const buttons = await tab.$$('#carts thead button');
    await buttons[3].click();  // Free
    check(ordered(await column(3), true, 1), 'Free ascending after a click');
    check(await tab.$eval('#carts thead th:nth-child(4)', (th) => th.getAttribute('aria-sort')) === 'ascending',
      'aria-sort ascending');
    await buttons[3].click();
    check(ordered(await column(3), true, -1), 'Free descending after a second click');
    await buttons[1].focus();  // Label, by the keyboard
    await tab.keyboard.press('Enter');
    const labels = await column(1);
    check(labels.every((k, i) => i === 0 || labels[i - 1] <= k), `Label ascending by Enter: ${labels}`);
    await tab.keyboard.press(' ');
    const down = await column(1);
    check(down.every((k, i) => i === 0 || down[i - 1] >= k), 'Label descending by Space');

    // Tab from the start reaches the search box, then the column headings.
    await tab.goto(pageUrl, { waitUntil: 'load' });
    const reached = [];
    for (let i = 0; i < 12; ++i) {
      await tab.keyboard.press('Tab');
      reached.push(await tab.evaluate(() => {
        const e = document.activeElement;
        return e.id === 'search' ? 'search' : e.closest('thead') ? 'heading:' + e.textContent : e.tagName;
      }));
    }
    const search = reached.indexOf('search');
    const heading = reached.findIndex((r) => r.startsWith('heading:'));
    check(search >= 0 && heading > search, `Tab order: ${reached.join(', ')}`);
    check(reached.filter((r) => r.startsWith('heading:')).length === 7, `all 7 headings by Tab: ${reached}`);

    check(errors.length === 0, `console errors: ${errors.join('; ')}`);

    // A picture for people: healthy.mdr's entries open, its screen shown.
    await tab.setViewport({ width: 1280, height: 1480 });
    await tab.evaluate(() => {
      for (const body of document.querySelectorAll('#carts > tbody'))
        if (body.rows[0].cells[0].textContent.endsWith('healthy.mdr'))
          body.querySelector('details').open = true;
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await tab.screenshot({ path: path.join(output, 'index_page.png'), fullPage: false });
  } finally {
    await browser.close();
  }
  if (failures.length) {
    for (const f of failures)
      console.log('FAILED: ' + f);
    process.exit(1);
  }
  console.log(`index page: ${listed.length} cartridges checked in Chromium; screenshot ${path.join(output, 'index_page.png')}`);
}

main().catch((error) => { console.log('FAILED: ' + (error && error.stack || error)); process.exit(1); });
