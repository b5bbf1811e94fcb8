// The page's work, off the page's thread so that it never freezes: the dictionary goes into the
// program's memory file system, and the program runs there as a console would run it, in a
// folder of its own: dictsift-check --fix, then dictsift, then the flash cards, and --why on
// request. Each message from the page names a task; each answer carries the task's results.
'use strict';

const folder = '/page';
const taken = ['config.dat', 'config-old.dat', 'report.euc'];
// The longest name the dictionary takes in the folder: what a file system takes (255 bytes),
// less what the check may add for the copy it converts the dictionary to: ".converted" before
// its ".euc" (or ".euc" at its end), and "-100" for the last of the names it tries.
const longestName = 255 - '.converted'.length - '-100'.length;
let program = null;  // the loaded module, created once
let said = null;     // the bytes the program writes to its standard output and error

function progress(stage, done) {
  postMessage({ kind: 'progress', stage, done });
}

async function loaded() {
  if (program) return program;
  program = await createDictsift({
    preRun: [(module) => {
      const keep = (byte) => { if (said && byte !== null) said.push(byte); };
      module.FS.init(() => null, keep, keep);
    }],
  });
  keepNamesWhole(program.FS);
  program.FS.mkdir(folder);
  program.FS.chdir(folder);
  return program;
}

// This emscripten's rename over a file leaves the replaced file under its name in the table by
// which names are looked up, though the folder no longer lists it: a later open of that name
// found the old file, and clearing the folder never freed it. The replaced file leaves the table
// with its name.
function keepNamesWhole(FS) {
  const rename = FS.rename;
  FS.rename = (from, to) => {
    let replaced = null;
    try {
      replaced = FS.lookupPath(to).node;
    } catch (error) {
      // nothing there to replace
    }
    rename(from, to);
    if (replaced && FS.lookupPath(to).node !== replaced) FS.hashRemoveNode(replaced);
  };
}

// Runs one of the two programs as `PROGRAM ARGUMENT...`, its standard output going to the file
// named `into` as a shell's `>` would send it, when one is named. Gives the exit status and what
// the program said, as text.
function call(name, args, into) {
  const FS = program.FS;
  said = [];
  if (into) {
    FS.close(FS.getStream(1));
    FS.open(into, 'w');  // takes the lowest free descriptor: 1
  }
  let status;
  try {
    status = program.callMain([name, ...args]);
  } finally {
    if (into) {
      FS.close(FS.getStream(1));
      FS.open('/dev/stdout', 'w');
    }
  }
  const text = new TextDecoder('utf-8').decode(new Uint8Array(said));
  said = null;
  return { status, text };
}

// The name the dictionary takes in the folder: the file's own, with every byte that a
// config.dat word may not hold (white space) or that a person would not type turned into '-',
// a leading '.' or '-' (a hidden name, or one read as an option) into 'd', and put after
// "dictionary-" where it would meet a file that the run or the page writes. A name too long
// keeps its end, where its extension tells what the file is.
function folderName(fileName, written) {
  let name = fileName.replace(/[^A-Za-z0-9._-]/g, '-').replace(/^[.-]/, 'd');
  if (name === '') name = 'dictionary';
  if (taken.includes(name) || written.includes(name)) name = `dictionary-${name}`;
  if (name.length > longestName) name = name.slice(-longestName).replace(/^[.-]/, 'd');
  return name;
}

// The folder as a fresh one, but for the dictionary when it is the one already there.
function clearFolder(keep) {
  const FS = program.FS;
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..' && name !== keep) FS.unlink(`${folder}/${name}`);
  }
}

function readWhole(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onprogress = (event) => progress('Reading the dictionary', event.loaded / file.size);
    reader.onload = () => resolve(new Uint8Array(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(file);
  });
}

function readFile(name) {
  const FS = program.FS;
  return FS.analyzePath(name).exists ? FS.readFile(name) : null;
}

let dictionaryHeld = null;  // the choice of a file, and its name, that the folder holds

// Makes the list that `rule` keeps, in the order of `key`; `pattern` is the text to look for,
// null for a rule that takes none, and `tagged` asks for the cards of what the rule misses too.
async function makeList({ file, choice, rule, key, pattern, tagged }) {
  progress('Loading the program', 0);
  await loaded();
  // The list takes the name that dictsift-check gives it; its cards are named after it.
  const outputName = call('list-name', [rule]).text;
  const stem = outputName.replace(/\.euc$/, '');
  const cards = `${stem}.tsv`;
  const missed = tagged ? `${stem}-missed.tsv` : null;
  const dictionaryName = folderName(file.name, [outputName, cards, missed]);
  const words = [dictionaryName, outputName, key, rule, ...(pattern === null ? [] : [pattern])];
  // The same choice of a file, made again: its bytes are already in the folder.
  const held = `${choice}\n${dictionaryName}`;
  clearFolder(held === dictionaryHeld ? dictionaryName : null);
  if (held !== dictionaryHeld) {
    dictionaryHeld = null;
    const bytes = await readWhole(file);
    program.FS.writeFile(dictionaryName, bytes, { canOwn: true });
    dictionaryHeld = held;
  }
  program.FS.writeFile('config.dat', new TextEncoder().encode(`${words.join(' ')}\n`));

  progress('Checking the settings and mending what needs it', 0);
  const check = call('dictsift-check', ['--fix']);
  const result = { kind: 'done', check, names: { output: outputName, cards, missed } };
  if (check.status !== 0) return result;
  // What --fix wrote, then the whole answer for the folder as it left it: the files, the
  // report to come, and what the rule keeps and misses against the tags of the glosses.
  check.text += `\n${call('dictsift-check', []).text}`;

  progress('Making the list', 0);
  result.run = call('dictsift', []).status;
  if (result.run !== 0) return result;
  result.output = readFile(outputName);
  result.report = readFile('report.euc');

  progress('Making the flash cards', 0);
  call('dictsift-check', ['--show', '--cards'], cards);
  result.cards = readFile(cards);
  if (missed) {
    call('dictsift-check', ['--missed', '--cards'], missed);
    result.missed = readFile(missed);
  }
  // The page holds their bytes now; --why needs only the dictionary and config.dat.
  for (const name of [outputName, cards, missed]) if (name) program.FS.unlink(name);
  return result;
}

function why(word) {
  if (!program) return { kind: 'why', text: '' };
  return { kind: 'why', ...call('dictsift-check', ['--why', word]) };
}

onmessage = async (event) => {
  const task = event.data;
  try {
    const answer = task.kind === 'why' ? why(task.word) : await makeList(task);
    const transfer = ['output', 'report', 'cards', 'missed']
      .map((name) => answer[name]).filter((bytes) => bytes).map((bytes) => bytes.buffer);
    postMessage(answer, transfer);
  } catch (error) {
    // What the module cannot survive: memory that could not grow, in the program or in the
    // files it holds. The page starts a new worker for the next task.
    postMessage({ kind: 'failed', task: task.kind, message: String(error && error.message || error) });
  }
};
