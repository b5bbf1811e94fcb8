// The page: a form that says what to keep, and a worker that does what
// `dictsift-check --fix && dictsift` does in a folder of the page's own, with the config.dat that
// the form describes, then makes the flash cards.
'use strict';

const $ = (id) => document.getElementById(id);
// The largest file the page takes: what Chromium, and so Chrome and Edge, read at once with a
// FileReader (2 GiB less 2 MiB: one byte more, and it failed, calling it a problem of
// permissions), measured when the page read the whole file so. The worker now reads the file in
// place, a block at a time, but the copy that the check converts it to lies whole in the memory
// file system; the page keeps the bound it was measured at. The module's memory (4 GiB at most)
// does not bound the file; a run that needs more memory than it can have ends with status 2,
// which the page tells.
const largestFile = 2 ** 31 - 2 ** 21;
let chosen = null;   // the dictionary file
let choice = 0;      // counts the choices of a file: the worker reads the bytes of each anew
let worker = null;
let started = 0;     // when the task in hand began
let links = [];      // the download addresses of the last list, freed when the next is made

function startWorker() {
  const source = new Blob([$('worker-source').textContent], { type: 'text/javascript' });
  const address = URL.createObjectURL(source);
  worker = new Worker(address);
  URL.revokeObjectURL(address);
  worker.onmessage = (event) => answered(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    answered({ kind: 'failed', message: event.message || 'the worker could not start' });
  };
}

const bytes = (size) => `${size.toLocaleString('en')} bytes`;

// The file to make lists of, unless it is larger than the page takes, which is said before
// anything reads it.
function choose(file) {
  const fits = !file || file.size <= largestFile;
  chosen = fits ? file : null;
  choice += 1;
  $('chosen').textContent = file ? `${file.name}: ${bytes(file.size)}` : '';
  $('chosen-said').textContent = fits ? '' : 'The page cannot hold a file this large: this one ' +
    `is ${bytes(file.size)}, and the page takes at most ${bytes(largestFile)} (2 GiB less 2 MiB). ` +
    'Use the console programs dictsift-check and dictsift instead, which read a file of any size.';
  $('run').disabled = !chosen || started !== 0;
}

function showPattern() {
  $('pattern-label').hidden = $('rule').value !== '100';
}

function setProgress(stage, done) {
  const stages = ['Loading the program', 'Reading the dictionary',
    'Checking the settings and mending what needs it', 'Making the list', 'Making the flash cards'];
  const at = Math.max(0, stages.indexOf(stage));
  $('progress').value = (at + Math.min(done || 0, 1)) / stages.length;
  $('stage').textContent = `${stage}…`;
}

function download(id, bytes, name, type) {
  const link = $(id);
  link.hidden = !bytes;
  if (!bytes) return;
  const address = URL.createObjectURL(new Blob([bytes], { type }));
  links.push(address);
  link.href = address;
  link.download = name;
  link.textContent = `${link.dataset.label}: ${name}`;
}

function clearResults() {
  for (const address of links) URL.revokeObjectURL(address);
  links = [];
  for (const id of ['counts', 'first-lines', 'answer', 'why-answer', 'outcome', 'unpacked', 'reach']) {
    $(id).textContent = '';
  }
  $('reach-box').hidden = true;
  for (const id of ['download-output', 'download-report', 'download-cards']) {
    $(id).hidden = true;
    $(id).removeAttribute('href');
  }
  $('downloads-said').hidden = true;
}

function makeList(event) {
  event.preventDefault();
  if (!chosen || started) return;
  const rule = $('rule').value;
  const pattern = rule === '100' ? $('pattern').value : null;
  // config.dat ends a word at white space: the text to look for is one word.
  if (pattern !== null && !/^\S+$/.test(pattern)) {
    $('pattern-said').textContent = pattern.trim() === ''
      ? 'Type the text to look for.'
      : 'Type one word, with no space: dictsift looks for one word, such as water.';
    return;
  }
  $('pattern-said').textContent = '';
  clearResults();
  $('results').hidden = true;
  $('check').hidden = true;
  $('working').hidden = false;
  $('run').disabled = true;
  started = performance.now();
  const tagged = rule === '1' || rule === '2';  // the rules that the part-of-speech tags tell too
  worker.postMessage({ kind: 'list', file: chosen, choice, largest: largestFile, rule,
                       key: $('key').value, pattern, tagged, common: $('common').checked });
}

const euc = new TextDecoder('euc-jp');

// What became of the list, by the statuses of the check and of dictsift alone: the check's
// status 0 lets dictsift run, and any other keeps the list from being made.
function outcomeOf(result, tagged) {
  const check = result.check.status;
  if (check === 2) return memoryText;
  if (check !== 0) {
    return `The check found what it cannot mend here, so the list was not made (dictsift-check ` +
      `ended with status ${check}). What it said is below.`;
  }
  if (result.run === 1) return 'dictsift could not open, read, write or close a file (status 1).';
  if (result.run === 2) return memoryText;
  if (result.run !== 0) return `dictsift ended with status ${result.run}.`;
  const reach = tagged
    ? ', and what the list holds and misses against the part-of-speech tags of the glosses,' : '';
  return `Done in ${((performance.now() - started) / 1000).toFixed(1)} s. What the check ` +
    `mended${reach} is told below the list.`;
}

const memoryText = 'Memory ran out, as dictsift says by its status 2: the browser could not give ' +
  'the page the memory this dictionary needs. Close other tabs, or try a browser on a computer ' +
  'with more memory.';

function answered(message) {
  if (message.kind === 'progress') {
    setProgress(message.stage, message.done);
    return;
  }
  if (message.kind === 'why') {
    if (!started) $('why-answer').textContent = message.text;  // not beside a list to come
    return;
  }
  $('working').hidden = true;
  $('run').disabled = !chosen;
  $('results').hidden = false;
  if (message.kind === 'failed') {
    // The module does not outlive a failure of its own: a new one does the next task.
    worker.terminate();
    startWorker();
    const memory = /enlarge memory|allocation failed|out of memory/i.test(message.message);
    $('outcome').textContent = memory ? memoryText : `The work stopped: ${message.message}`;
    started = 0;
    return;
  }
  $('outcome').textContent = outcomeOf(message, message.tagged) +
    (message.deckSaid ? ` No flash cards: ${message.deckSaid}` : '');
  started = 0;
  $('check').hidden = false;
  $('answer').textContent = message.check.text;
  $('unpacked').textContent = message.unpacked || '';
  $('reach').textContent = message.reach || '';
  $('reach-box').hidden = !message.reach;
  $('reach-why').dataset.word = message.pattern || '';
  if (message.report) $('counts').textContent = euc.decode(message.report);
  if (message.output) {
    const text = euc.decode(message.output.subarray(0, 64 * 1024)).split('\r\n');
    $('first-lines').textContent = text.slice(0, Math.min(text.length - 1, 30)).join('\n');
  }
  const { names } = message;
  download('download-output', message.output, names.output, 'application/octet-stream');
  download('download-report', message.report, 'report.euc', 'application/octet-stream');
  download('download-cards', message.cards, names.cards, 'text/tab-separated-values');
  $('downloads-said').hidden = !message.output;
  // At a common window's height the downloads lie below the fold: the results come into view.
  $('results').scrollIntoView({ block: 'start' });
}

function askWhy(event) {
  event.preventDefault();
  const word = $('why-word').value.trim();
  if (word) worker.postMessage({ kind: 'why', word });
}

// The lines of the pattern's headwords and readings, in the box that answers --why.
function whyPattern() {
  $('why-word').value = $('reach-why').dataset.word;
  $('why-form').requestSubmit();
}

startWorker();
$('form').addEventListener('submit', makeList);
$('why-form').addEventListener('submit', askWhy);
$('reach-why').addEventListener('click', whyPattern);
$('rule').addEventListener('change', showPattern);
$('dictionary').addEventListener('change', () => choose($('dictionary').files[0] || null));
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  if (event.dataTransfer.files.length) choose(event.dataTransfer.files[0]);
});
showPattern();
