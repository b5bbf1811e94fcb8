// dictsift.html in a real browser, against the native programs: a headless Chromium opens the
// page from disk, is given a dictionary through its file input, makes each list, and every
// count shown, every answer and every downloaded file must be what
// `dictsift-check --fix && dictsift` and the deck's command give in a folder of their own. A
// dictionary gzip-compressed is unpacked by the page; a file that is no dictionary is answered in
// the check's words, with no list. No request may leave the page, and its policy must forbid one.
//
// Usage: node tests/web/page_test.mjs WEB-BUILD NATIVE-BUILD [--edict EDICT.EUC] [--bench]
//          [--screenshot FILE.png]
//   --edict   also makes the verbs and i-adjectives lists of a real dictionary as published
//             (readings in [ ]), gzip-compressed too, and the verbs of it in UTF-8
//   --bench   only times the page against the native commands on that dictionary and on it 14
//             times over, by rules 1, 2 and 100, with the peak resident memory of the browser
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openBrowser } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name) => { const at = args.indexOf(name); return at >= 0 ? args[at + 1] : null; };
const [web, native] = args.slice(0, 2).map((folder) => path.resolve(folder));
const edict = option('--edict');
const bench = args.includes('--bench');
const screenshot = option('--screenshot');
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-'));
let failures = 0;
const fail = (what) => { failures++; console.error(`FAIL: ${what}`); };

// The fixtures: a dictionary converted, as published (readings in [ ]), and that in UTF-8.
const example = path.join(source, 'examples/dictionary.euc');
function publishedOf(bytes) {
  // "HEADWORD 【READING】 /" becomes "HEADWORD [READING] /", byte for byte.
  const text = bytes.toString('latin1').replace(/^(\S+) \xA1\xDA([^\n]*?)\xA1\xDB/gm, '$1 [$2]');
  return Buffer.from(text, 'latin1');
}
function fixture(name, bytes, set = 'example') {
  const file = path.join(work, set, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
  return file;
}
const toUtf8 = (file) => execFileSync('iconv', ['-f', 'EUC-JP', '-t', 'UTF-8', file], { maxBuffer: 1 << 30 });
const converted = fixture('dictionary.euc', fs.readFileSync(example));
const published = fixture('edict', publishedOf(fs.readFileSync(example)));
const publishedUtf8 = fixture('edict-utf8.txt', toUtf8(published));
const gzipped = (bytes) => execFileSync('gzip', ['-9', '-n', '-c'], { input: bytes, maxBuffer: 1 << 30 });
const publishedGz = fixture('edict.gz', gzipped(fs.readFileSync(published)));

const lists = { 1: 'verbs', 2: 'i-adjectives', 100: 'glosses', 0: 'everything' };

// The deck's command: the list, then for rules 1 and 2 the tagged entries they miss.
const deckOptions = (rule, common) =>
  ['--show', ...(rule === '1' || rule === '2' ? ['--missed'] : []), '--cards', ...(common ? ['--common'] : [])];

// What the console gives: the folder holds the dictionary under the name the page gives it and
// the config.dat the page writes, its pattern in EUC-JP; then the check with --fix, dictsift and
// the deck.
function native_(file, rule, key, pattern, name = path.basename(file), common = true) {
  const folder = fs.mkdtempSync(path.join(work, 'native-'));
  fs.copyFileSync(file, path.join(folder, name));
  const list = lists[rule];
  const words = Buffer.from(`${[name, `${list}.euc`, key, rule].join(' ')}`);
  const typed = rule === '100' ? [Buffer.from(' '), execFileSync('iconv', ['-f', 'UTF-8', '-t', 'EUC-JP'], { input: pattern })] : [];
  fs.writeFileSync(path.join(folder, 'config.dat'), Buffer.concat([words, ...typed, Buffer.from('\n')]));
  const env = { ...process.env, LC_ALL: 'C.UTF-8' };
  const run = (program, ...words) => spawnSync('sh', ['-c', 'exec "$0" "$@" 2>&1', path.join(native, program), ...words],
    { cwd: folder, env, maxBuffer: 1 << 30 });
  const check = run('dictsift-check', '--fix');
  const said = [check.stdout];
  // After what --fix wrote, the page shows the whole answer for the folder as it left it.
  const whole = run('dictsift-check').stdout.toString('utf8').split(folder).join('/page');
  if (check.status === 0) said.push(Buffer.from('\n'), Buffer.from(whole));
  const answer = Buffer.concat(said).toString('utf8').split(folder).join('/page');
  const result = { answer, whole, checkStatus: check.status, folder };
  if (check.status !== 0) return result;
  result.run = run('dictsift').status;
  const read = (what) => fs.readFileSync(path.join(folder, what));
  result.files = { 'download-output': read(`${list}.euc`), 'download-report': read('report.euc') };
  if (result.run !== 0) return result;
  const deck = run('dictsift-check', ...deckOptions(rule, common));
  result.files['download-cards'] = deck.stdout;
  if (deck.status !== 0) result.deckRefused = `dictsift-check ${deckOptions(rule, common).join(' ')} ended ${deck.status}`;
  return result;
}

// An element missing (in the older page that the benchmark holds this one against) reads as ''.
const text = (id) => `(document.getElementById('${id}') || { textContent: '' }).textContent`;
const shown = (id) => `!document.getElementById('${id}').hidden`;

// Makes one list in the page, opened afresh as a learner would open it unless `reopen` is false,
// with the file chosen or dropped on it, and gives what it shows and how long it took from the
// click.
async function makeList(browser, file, rule, key, { pattern = '', page = 'dictsift.html', drop = false, reopen = true, common = true } = {}) {
  if (reopen) await browser.open(path.join(web, page));
  if (drop) await browser.dropFile(file);
  else await browser.chooseFile('#dictionary', file);
  await browser.evaluate(`(() => {
    const set = (id, value) => { const e = document.getElementById(id); e.value = value;
                                 e.dispatchEvent(new Event('change')); };
    set('rule', '${rule}'); set('key', '${key}'); set('pattern', ${JSON.stringify(pattern)});
    const common = document.getElementById('common');  // not in a page older than the one deck
    if (common) common.checked = ${common};
  })()`);
  await browser.until(`!document.getElementById('run').disabled`, 60, 'the run button');
  const start = Date.now();
  await browser.evaluate(`document.getElementById('results').hidden = true;
                          document.getElementById('run').click()`);
  await browser.until(`${shown('results')} && document.getElementById('working').hidden`, 600, 'the list');
  const seconds = (Date.now() - start) / 1000;
  const [answer, outcome, counts, first, unpacked, reach] = await Promise.all(
    ['answer', 'outcome', 'counts', 'first-lines', 'unpacked', 'reach'].map((id) => browser.evaluate(text(id))));
  return { seconds, answer, outcome, counts, first, unpacked, reach };
}

// The files the page offers, and the names it gives them.
const offers = (rule) => ({ 'download-output': `${lists[rule]}.euc`, 'download-report': 'report.euc',
                            'download-cards': `${lists[rule]}.tsv` });

// The page given `given` (the file itself unless told), the console the file under `name`.
async function compare(browser, label, file, rule, key, pattern, { name, given = file, ...how } = {}) {
  const want = native_(file, rule, key, pattern, name, how.common ?? true);
  const got = await makeList(browser, given, rule, key, { pattern, ...how });
  if (got.answer !== want.answer) {
    fail(`${label}: the check's answer differs:\n--- page\n${got.answer}\n--- native\n${want.answer}`);
  }
  if (want.checkStatus !== 0) {
    if (!/list was not made/.test(got.outcome)) fail(`${label}: the check ended ${want.checkStatus}, the page says: ${got.outcome}`);
    if (await browser.evaluate(shown('download-output'))) fail(`${label}: a list is offered after a mistake`);
    return { got, want };
  }
  if (want.run !== 0) fail(`${label}: the native run ended ${want.run}`);
  if (!/^Done in [0-9.]+ s\./.test(got.outcome)) fail(`${label}: the page says ${got.outcome}`);
  const report = want.files['download-report'].toString('latin1');
  if (got.counts !== report) fail(`${label}: the counts shown are ${JSON.stringify(got.counts)}, report.euc holds ${JSON.stringify(report)}`);
  const lines = new TextDecoder('euc-jp').decode(want.files['download-output']).split('\r\n').slice(0, 30);
  if (got.first !== lines.filter((line, i) => i < lines.length - 1 || line !== '').join('\n')) {
    fail(`${label}: the first lines shown are not the list's:\n${got.first}`);
  }
  // The deck's command must make a deck on the console before the page's is held to it.
  if (want.deckRefused) fail(`${label}: ${want.deckRefused}`);
  for (const [id, named] of Object.entries(offers(rule))) {
    if (id === 'download-cards' && want.deckRefused) continue;
    const offered = await browser.evaluate(shown(id));
    if (!(id in want.files)) {
      if (offered) fail(`${label}: ${id} is offered`);
      continue;
    }
    if (!offered) { fail(`${label}: ${id} is not offered`); continue; }
    const { name: downloaded, bytes } = await browser.download(id, path.join(work, 'downloads'));
    if (downloaded !== named) fail(`${label}: ${id} is downloaded as ${downloaded}, not ${named}`);
    if (!bytes.equals(want.files[id])) fail(`${label}: ${id} (${downloaded}) differs: ${bytes.length} bytes, native ${want.files[id].length}`);
  }
  return { got, want };
}

// --why WORD in the page, asked here unless `asked`, against the console's.
async function why(browser, word, folder, { asked = false } = {}) {
  if (!asked) {
    await browser.evaluate(`(() => { document.getElementById('why-answer').textContent = '';
      document.getElementById('why-word').value = ${JSON.stringify(word)};
      document.getElementById('why').click(); })()`);
  }
  const got = await browser.until(text('why-answer'), 60, '--why');
  const want = spawnSync(path.join(native, 'dictsift-check'), ['--why', word],
    { cwd: folder, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout.toString('utf8').split(folder).join('/page');
  if (got !== want) fail(`--why ${word}: differs:\n--- page\n${got}\n--- native\n${want}`);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let browser = null;
try {
  browser = await openBrowser();
  let runs = 0;
  // The page given edict.gz unpacks it (twice, for a gzip inside a gzip), and names it edict; the
  // deck of every word, or of the common ones alone.
  const table = bench ? [] : [
    ['converted, dropped on the page', converted, '0', '0', '', { drop: true }], ['converted', converted, '1', '1'],
    ['converted', converted, '2', '2'],
    ['published', published, '1', '0'], ['published', published, '2', '1', '', { common: false }],
    ['published', published, '100', '2', 'water'], ['published', published, '0', '3', '', { common: false }],
    ['edict.gz', published, '1', '0', '', { given: publishedGz, name: 'edict' }],
    ['a gzip inside a gzip', published, '2', '0', '', { given: fixture('edict.gz', gzipped(fs.readFileSync(publishedGz)), 'twice'), name: 'edict' }],
    ['UTF-8', publishedUtf8, '1', '0'], ['UTF-8', publishedUtf8, '100', '0', 'water'],
    ['UTF-8, a pattern no gloss holds', publishedUtf8, '100', '0', '水'],
  ];
  for (const [label, file, rule, key, pattern, how = {}] of table) {
    const { got, want } = await compare(browser, `${label}, rule ${rule}, key ${key}`, file, rule, key, pattern, how);
    runs++;
    if (label === 'published' && rule === '1') {
      await why(browser, 'たべる', want.folder);
      await why(browser, '高い', want.folder);
      if (screenshot && !edict) await browser.screenshot(screenshot);
    }
    if (how.given && !(got.unpacked.includes(path.basename(how.given)) && got.unpacked.includes(`into ${how.name}:`))) {
      fail(`${label}: what was unpacked is told as ${JSON.stringify(got.unpacked)}`);
    }
    if (pattern === '水') {
      // A word in Japanese script: config.dat holds it in EUC-JP, shown as text; the page tells
      // what the check tells of where it is found, and shows those lines at a click.
      if (!/\n +\S+ glosses\.euc 0 100 水\n/.test(got.answer)) fail(`水: the config line shown:\n${got.answer}`);
      if (!/\d+ lines? that it does not keep/.test(got.reach) || !want.whole.includes(got.reach)) {
        fail(`水: the page tells ${JSON.stringify(got.reach)}; the check tells:\n${want.whole}`);
      }
      await browser.evaluate(`document.getElementById('why-answer').textContent = '';
                              document.getElementById('reach-why').click()`);
      await why(browser, '水', want.folder, { asked: true });
    }
  }
  if (!bench) {
    // Files that the page hands to the check as they are, which it names in its own words, with
    // no list: a gzip of two members, which the browser's stream refuses, and files of other
    // kinds under names that do not tell their kind.
    const png = Buffer.concat([Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'), Buffer.alloc(200, 7)]);
    const pdf = Buffer.from('%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n');
    const twoMembers = Buffer.concat([fs.readFileSync(publishedGz), gzipped(fs.readFileSync(published))]);
    for (const [label, bytes, kind] of [['two gzip members', twoMembers, /gzip/i], ['a PNG', png, /PNG/],
                                       ['a PDF', pdf, /PDF/]]) {
      const file = fixture(label === 'two gzip members' ? 'edict.gz' : 'edict', bytes, label.replace(/ /g, '-'));
      const got = await makeList(browser, file, '1', '0');
      if (!kind.test(got.answer)) fail(`${label}: the check does not name it:\n${got.answer}`);
      if (!/list was not made/.test(got.outcome)) fail(`${label}: the page says ${got.outcome}`);
      for (const id of ['download-output', 'download-report', 'download-cards']) {
        if (await browser.evaluate(shown(id))) fail(`${label}: ${id} is offered`);
      }
      runs++;
    }
    // At 1280 by 800 the results come into view when the list is made.
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
    await makeList(browser, published, '1', '0');
    const top = await browser.evaluate(`document.getElementById('results').getBoundingClientRect().top`);
    if (!(top > -1 && top < 100)) fail(`the results lie at ${top} px after the run, in a window 800 px high`);
    await browser.page('Emulation.clearDeviceMetricsOverride');
    runs++;
  }
  if (!bench) {
    // Lists one after another in one page, as a learner makes them: the same file again, another
    // of the same name, and files whose names the page must change or move out of the way.
    const again = { reopen: false };
    await compare(browser, 'first in the page', published, '1', '0', '');
    await compare(browser, 'the same file again', published, '2', '0', '', again);
    const other = fixture('edict', fs.readFileSync(converted), 'other');
    await compare(browser, 'another file of the same name', other, '1', '0', '', again);
    const spaced = fixture('my edict (2).txt', fs.readFileSync(published), 'other');
    await compare(browser, 'a name with spaces', spaced, '1', '0', '', { name: 'my-edict--2-.txt', ...again });
    const taken = fixture('verbs.euc', fs.readFileSync(converted), 'other');
    await compare(browser, 'the name of the list', taken, '1', '0', '', { name: 'dictionary-verbs.euc', ...again });
    // A name of 255 bytes keeps its end, short enough for the converted copy's name
    // (".converted.euc", and "-100" at most), its new start no option.
    const long = fixture(`${'a'.repeat(14)} ${'b'.repeat(236)}.euc`, fs.readFileSync(published), 'other');
    await compare(browser, 'a name of 255 bytes', long, '1', '0', '', { name: `d${'b'.repeat(236)}.euc`, ...again });
    runs += 6;
    // A text to look for must be one word, which the page says before it runs anything.
    await browser.evaluate(`(() => { const set = (id, value) => { const e = document.getElementById(id);
      e.value = value; e.dispatchEvent(new Event('change')); };
      set('rule', '100'); set('pattern', 'to eat'); document.getElementById('run').click(); })()`);
    const said = await browser.until(text('pattern-said'), 10, 'the word about the pattern');
    if (!/one word/.test(said) || !(await browser.evaluate(`document.getElementById('working').hidden`))) {
      fail(`a pattern with a space: ${said}`);
    }
    // A file larger than the page takes is refused as it is chosen, before anything reads it,
    // with its size and the console programs to use; one of the largest size is taken, and the
    // refusal no longer shown. The page is made to see each small file at that size.
    await browser.open(path.join(web, 'dictsift.html'));
    const largest = 2 ** 31 - 2 ** 21;
    for (const [size, refused] of [[5 * 2 ** 30, true], [largest + 1, true], [largest, false]]) {
      await browser.evaluate(`void Object.defineProperty(Blob.prototype, 'size', { configurable: true, get: () => ${size} })`);
      await browser.chooseFile('#dictionary', fixture(`${size}.euc`, fs.readFileSync(converted), 'sizes'));
      const bytes = `${size.toLocaleString('en')} bytes`;
      await browser.until(`${text('chosen')}.endsWith(${JSON.stringify(bytes)})`, 10, `the choice of ${bytes}`);
      const said = await browser.evaluate(text('chosen-said'));
      const runs_ = !(await browser.evaluate(`document.getElementById('run').disabled`));
      const told = said.startsWith('The page cannot hold a file this large') && said.includes(`is ${bytes}`) &&
        said.includes('console programs dictsift-check and dictsift');
      if (refused ? !told || runs_ : said !== '' || !runs_) fail(`a file of ${bytes}: ${said || 'nothing said'}, run ${runs_ ? 'enabled' : 'disabled'}`);
    }
  }
  if (!bench) {
    // Memory that runs out is told as dictsift's status 2 would be, and no list is offered.
    const large = fixture('large.euc', Buffer.concat(Array(25000).fill(fs.readFileSync(example))));
    const { outcome } = await makeList(browser, large, '0', '0', { page: 'tests/dictsift-small-memory.html' });
    if (!/^Memory ran out, as dictsift says by its status 2/.test(outcome)) fail(`memory running out: ${outcome}`);
    if (await browser.evaluate(shown('download-output'))) fail('a list is offered after memory ran out');
    runs++;
  }
  if (edict && !bench) {
    // The real dictionary as published, and in UTF-8: the verbs and the i-adjectives.
    const real = fixture('edict', fs.readFileSync(edict), 'real');
    const realGz = fixture('edict.gz', gzipped(fs.readFileSync(real)), 'real-gz');
    for (const [file, rule, how] of [[real, '1', { given: realGz, name: 'edict' }], [real, '2'],
                                     [fixture('edict-utf8.txt', toUtf8(real), 'real'), '1']]) {
      const label = `${path.basename((how || {}).given || file)}, rule ${rule}`;
      const { got } = await compare(browser, label, file, rule, '0', '', how);
      console.log(`${label}: ${got.counts.replace(/\s+/g, ' ')}in ${got.seconds.toFixed(2)} s`);
      runs++;
      if (screenshot && rule === '1' && file === real) await browser.screenshot(screenshot);
    }
  }
  if (bench && edict) {
    // From the click to the list, its counts and its cards shown, against the same commands in
    // the console (dictsift-check --fix, dictsift-check, dictsift and the deck), the median of
    // three (of one for the 14 copies), side by side; and the peak resident memory of all the
    // browser's processes together, sampled while the page works, against the input's size, and
    // above what the browser held with the page open and idle. Each row has a browser of its own.
    const copies = fixture('edict-14', Buffer.concat(Array(14).fill(fs.readFileSync(edict))), 'bench');
    console.log(`${path.basename(edict)}, as published, and 14 copies of it: the page against the console`);
    console.log('| input | rule | page (s) | native (s) | page / native | peak resident (MB) | above idle (MB) | above idle / input |');
    console.log('|---|---|---|---|---|---|---|---|');
    const mb = (bytes) => (bytes / 2 ** 20).toFixed(0);
    for (const [file, rounds] of [[edict, 3], [copies, 1]]) {
      const size = fs.statSync(file).size;
      for (const [rule, pattern] of [['1'], ['2'], ['100', 'water']]) {
        const page = [], console_ = [];
        let peak = 0, idle = Infinity;
        for (let i = 0; i < rounds; i++) {
          const own = await openBrowser();
          await own.open(path.join(web, 'dictsift.html'));
          await new Promise((resolve) => setTimeout(resolve, 1000));
          idle = Math.min(idle, own.resident());
          let working = true;
          const sampled = (async () => {
            while (working) {
              peak = Math.max(peak, own.resident());
              await new Promise((resolve) => setTimeout(resolve, 50));
            }
          })();
          page.push((await makeList(own, file, rule, '0', { pattern, reopen: false })).seconds);
          working = false;
          await sampled;
          for (const problem of own.problems) fail(`the page: ${problem}`);
          await own.close();
          const start = process.hrtime.bigint();
          fs.rmSync(native_(file, rule, '0', pattern).folder, { recursive: true });
          console_.push(Number(process.hrtime.bigint() - start) / 1e9);
        }
        console.log(`| ${mb(size)} MB | ${rule} ${lists[rule]} | ${median(page).toFixed(2)} | ${median(console_).toFixed(2)} | ` +
                    `${(median(page) / median(console_)).toFixed(1)} | ${mb(peak)} | ${mb(peak - idle)} | ${((peak - idle) / size).toFixed(2)} |`);
      }
    }
  }
  for (const problem of browser.problems) fail(`the page: ${problem}`);

  // Nothing but the page itself was asked for, and the page's policy refuses any request.
  if (bench) await browser.open(path.join(web, 'dictsift.html'));
  const pages = ['dictsift.html', 'tests/dictsift-small-memory.html'].map((page) => `file://${path.resolve(web, page)}`);
  const asked = browser.requests.filter((url) => !pages.includes(url) && !/^(blob|data):/.test(url));
  if (asked.length) fail(`the page asked for ${asked.join(', ')}`);
  const refused = await browser.evaluate(`new Promise((resolve) => {
    document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective), { once: true });
    fetch('http://127.0.0.1:9/').catch(() => {});
    setTimeout(() => resolve('no violation'), 10000);
  })`);
  if (refused !== 'connect-src') fail(`a request was not refused by the page's policy: ${refused}`);
  console.log(`page: ${runs} lists made, ${browser.requests.length} requests (the page and its own blobs), ${failures} failures`);
} finally {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
