// dictsift.html in a headless Firefox, driven over WebDriver BiDi: opened from disk, given the
// example as published and gzip-compressed (edict.gz), it unpacks it, makes the verbs list, shows report.euc's counts as the console's run
// writes them, and downloads the list byte for byte as the console writes it, logging no error.
// Usage: node --experimental-websocket tests/web/firefox_test.mjs WEB-BUILD NATIVE-BUILD
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [web, native] = process.argv.slice(2, 4).map((folder) => path.resolve(folder));
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'firefox-'));
const fail = (what) => { console.error(`FAIL: ${what}`); process.exitCode = 1; };

// The example as published, and what the console makes of it.
const published = Buffer.from(fs.readFileSync(path.join(source, 'examples/dictionary.euc')).toString('latin1')
  .replace(/^(\S+) \xA1\xDA([^\n]*?)\xA1\xDB/gm, '$1 [$2]'), 'latin1');
const folder = path.join(work, 'native');
fs.mkdirSync(folder);
fs.writeFileSync(path.join(folder, 'edict'), published);
fs.writeFileSync(path.join(folder, 'config.dat'), 'edict verbs.euc 0 1\n');
for (const [program, ...words] of [['dictsift-check', '--fix'], ['dictsift']]) {
  if (spawnSync(path.join(native, program), words, { cwd: folder }).status !== 0) fail(`${program} ${words}`);
}
const dictionary = path.join(work, 'edict.gz');
fs.writeFileSync(dictionary, execFileSync('gzip', ['-9', '-n', '-c'], { input: published }));

// A profile that downloads into a folder of its own without asking.
const profile = path.join(work, 'profile');
const downloads = path.join(work, 'downloads');
fs.mkdirSync(profile);
fs.writeFileSync(path.join(profile, 'user.js'), [
  ['browser.download.folderList', 2], ['browser.download.dir', downloads],
  ['browser.download.useDownloadDir', true], ['browser.download.always_ask_before_handling_new_types', false],
  ['browser.shell.checkDefaultBrowser', false],
].map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
// Port 0: Firefox takes a free one and says which.
const firefox = spawn(process.env.FIREFOX || 'firefox-esr',
  ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0'],
  { stdio: ['ignore', 'ignore', 'pipe'] });
const address = await new Promise((resolve, reject) => {
  let said = '';
  const late = setTimeout(() => reject(new Error(`firefox did not start in 60 s:\n${said}`)), 60000);
  firefox.stderr.on('data', (data) => {
    said += data;
    const listening = /WebDriver BiDi listening on (ws:\/\/[^\s]+)/.exec(said);
    if (listening) { clearTimeout(late); resolve(listening[1]); }
  });
  firefox.on('exit', () => { clearTimeout(late); reject(new Error(`firefox ended:\n${said}`)); });
}).catch((error) => { firefox.kill(); fs.rmSync(work, { recursive: true, force: true }); throw error; });

const socket = new WebSocket(`${address}/session`);
await new Promise((resolve) => socket.addEventListener('open', resolve));
let next = 1;
const waiting = new Map();
const errors = [];  // what the page and its worker log as errors
socket.addEventListener('message', (event) => {
  const message = JSON.parse(event.data);
  if (message.method === 'log.entryAdded' && message.params.level === 'error') errors.push(message.params.text);
  if (message.id && waiting.has(message.id)) {
    const { resolve, reject } = waiting.get(message.id);
    waiting.delete(message.id);
    if (message.type === 'error') reject(new Error(`${message.error}: ${message.message}`));
    else resolve(message.result);
  }
});
const send = (method, params = {}) => {
  const id = next++;
  socket.send(JSON.stringify({ id, method, params }));
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
};

try {
  await send('session.new', { capabilities: {} });
  await send('session.subscribe', { events: ['log.entryAdded'] });
  const { contexts } = await send('browsingContext.getTree', {});
  const context = contexts[0].context;
  await send('browsingContext.navigate', { context, url: `file://${path.join(web, 'dictsift.html')}`, wait: 'complete' });
  const evaluate = async (expression) => (await send('script.evaluate',
    { expression, target: { context }, awaitPromise: true, userActivation: true })).result;
  const input = await evaluate(`document.getElementById('dictionary')`);
  await send('input.setFiles', { context, element: { sharedId: input.sharedId }, files: [dictionary] });
  await evaluate(`document.getElementById('dictionary').dispatchEvent(new Event('change'))`);
  await evaluate(`document.getElementById('run').click()`);
  const end = Date.now() + 120000;
  while (!(await evaluate(`!document.getElementById('download-output').hidden`)).value) {
    if (Date.now() > end) throw new Error(`no list: ${(await evaluate(`document.getElementById('outcome').textContent`)).value}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const unpacked = (await evaluate(`document.getElementById('unpacked').textContent`)).value;
  if (!unpacked.includes('edict.gz') || !unpacked.includes('into edict:')) fail(`what was unpacked is told as ${unpacked}`);
  const counts = (await evaluate(`document.getElementById('counts').textContent`)).value;
  const report = fs.readFileSync(path.join(folder, 'report.euc')).toString('latin1');
  if (counts !== report) fail(`the counts shown are ${JSON.stringify(counts)}, report.euc holds ${JSON.stringify(report)}`);
  await evaluate(`document.getElementById('download-output').click()`);
  const list = path.join(downloads, 'verbs.euc');
  while (!fs.existsSync(list) || fs.statSync(list).size !== fs.statSync(path.join(folder, 'verbs.euc')).size) {
    if (Date.now() > end) throw new Error('verbs.euc was not downloaded');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  if (!fs.readFileSync(list).equals(fs.readFileSync(path.join(folder, 'verbs.euc')))) fail('the downloaded verbs.euc differs');
  for (const error of errors) fail(`the page logged: ${error}`);
  console.log(`firefox: the verbs list made and downloaded, ${counts.trim().replace(/\s+/g, ' ')}`);
} finally {
  await send('session.end').catch(() => {});
  firefox.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
