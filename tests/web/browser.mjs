// A headless Chromium driven over its DevTools protocol, through the pipe it opens on
// descriptors 3 and 4 (--remote-debugging-pipe): messages of JSON, each ended by a NUL byte.
// One page is opened; every request it or its workers make, every error they log and every
// exception they throw is recorded. `resident()` gives the resident memory of all the browser's
// processes together.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export async function openBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  const child = spawn(process.env.CHROMIUM || 'chromium', [
    '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-sandbox',
    '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--no-default-browser-check', '--window-size=1000,1400',
    'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (data) => { stderr += data; });

  let next = 1;
  const waiting = new Map();   // id → { resolve, reject }
  const listeners = [];        // (message) → void, for events
  let pending = Buffer.alloc(0);
  child.stdio[4].on('data', (data) => {
    pending = Buffer.concat([pending, data]);
    for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
      const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
      pending = pending.subarray(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} ${message.error.data || ''}`));
        else resolve(message.result);
      } else {
        for (const listen of listeners) listen(message);
      }
    }
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  exited.then(() => {
    for (const { reject } of waiting.values()) reject(new Error(`chromium ended:\n${stderr}`));
  });

  function send(method, params = {}, sessionId = undefined) {
    const id = next++;
    child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  }

  const requests = [];
  const problems = [];
  const noted = (what) => problems.push(what.length > 300 ? `${what.slice(0, 300)}…` : what);
  const downloads = new Map();  // guid → { state, name }
  listeners.push(async (message) => {
    const { method, params, sessionId } = message;
    if (method === 'Network.requestWillBeSent') requests.push(params.request.url);
    if (method === 'Runtime.exceptionThrown') {
      noted(`exception: ${params.exceptionDetails.exception?.description || params.exceptionDetails.text}`);
    }
    if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
      noted(`console: ${params.args.map((arg) => arg.value ?? arg.description).join(' ')}`);
    }
    if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      noted(`log: ${params.entry.text} ${params.entry.url || ''}`);
    }
    if (method === 'Browser.downloadWillBegin') downloads.set(params.guid, { name: params.suggestedFilename });
    if (method === 'Browser.downloadProgress' && downloads.has(params.guid)) {
      downloads.get(params.guid).state = params.state;
    }
    if (method === 'Target.attachedToTarget') {
      // A worker of the page: its requests and errors are watched too, then it may start.
      const worker = params.sessionId;
      await Promise.all(['Network.enable', 'Runtime.enable', 'Log.enable'].map((m) => send(m, {}, worker).catch(() => {})));
      await send('Runtime.runIfWaitingForDebugger', {}, worker).catch(() => {});
    }
    void sessionId;
  });

  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  for (const domain of ['Page', 'Network', 'Runtime', 'Log', 'DOM']) await page(`${domain}.enable`);
  await page('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });

  // As a person would do it: a click may start a download.
  async function evaluate(expression) {
    const { result, exceptionDetails } = await page('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  async function until(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what || expression}`);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }

  // The sum of VmRSS over the browser and every process below it, as /proc has them now.
  function resident() {
    const parents = new Map();
    for (const name of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
        parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch { /* gone since the folder was read */ }
    }
    const ours = new Set([child.pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, parent] of parents) if (!ours.has(pid) && ours.has(parent)) { ours.add(pid); grew = true; }
    }
    let bytes = 0;
    for (const pid of ours) {
      try {
        const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
        if (rss) bytes += Number(rss[1]) * 1024;
      } catch { /* gone */ }
    }
    return bytes;
  }

  return {
    send, page, evaluate, until, requests, problems, resident,
    async open(file) {
      const loaded = new Promise((resolve) => listeners.push((m) => { if (m.method === 'Page.loadEventFired') resolve(); }));
      await page('Page.navigate', { url: `file://${path.resolve(file)}` });
      await loaded;
    },
    async chooseFile(selector, file) {
      const { root } = await page('DOM.getDocument', { depth: 0 });
      const { nodeId } = await page('DOM.querySelector', { nodeId: root.nodeId, selector });
      await page('DOM.setFileInputFiles', { nodeId, files: [path.resolve(file)] });
    },
    // Drags the file from outside onto the middle of the page and drops it there.
    async dropFile(file) {
      const data = { items: [], files: [path.resolve(file)], dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) {
        await page('Input.dispatchDragEvent', { type, x: 400, y: 300, data });
      }
    },
    // Clicks the link and gives the bytes of the file it downloads. Headless Chromium lets an
    // eleventh download of a page pass unstarted, as a person might see nothing happen: the link
    // is then clicked again, as the person would.
    async download(id, folder) {
      fs.rmSync(folder, { recursive: true, force: true });
      fs.mkdirSync(folder, { recursive: true });
      await send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
      downloads.clear();
      const end = Date.now() + 60000;
      for (let click = 0; click < 3 && downloads.size === 0; ++click) {
        await evaluate(`document.getElementById(${JSON.stringify(id)}).click()`);
        const started = Date.now() + 3000;
        while (downloads.size === 0 && Date.now() < started) await new Promise((resolve) => setTimeout(resolve, 25));
      }
      for (;;) {
        const done = [...downloads.values()].find((d) => d.state === 'completed');
        if (done) return { name: done.name, bytes: fs.readFileSync(path.join(folder, done.name)) };
        if ([...downloads.values()].some((d) => d.state === 'canceled')) throw new Error(`${id}: download canceled`);
        if (Date.now() > end) throw new Error(`${id}: no download: ${JSON.stringify([...downloads.values()])}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
    },
    async screenshot(file) {
      const { data } = await page('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
      fs.writeFileSync(file, Buffer.from(data, 'base64'));
    },
    async close() {
      await send('Browser.close').catch(() => {});
      await exited;
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
