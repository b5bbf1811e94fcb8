// The page's work, off the page's thread so that it never freezes: the dictionary, unpacked
// first when it is gzip-compressed, is read in place from the browser's file (WORKERFS, mounted
// at `/chosen`) through a link of the folder's own, and the program runs in that folder of its
// memory file system as a console would run it: dictsift-check --fix, then dictsift, then the
// flash cards, and --why on request. Each message from the page names a task; each answer carries
// the task's results.
'use strict';

const folder = '/page';
const mounted = '/chosen';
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
  program.FS.mkdir(mounted);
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
// the program said, as text and as its bytes.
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
  const bytes = new Uint8Array(said);
  said = null;
  return { status, text: new TextDecoder('utf-8').decode(bytes), bytes };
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

// The folder as a fresh one, but for the link to the dictionary when it is the one already there.
function clearFolder(keep) {
  const FS = program.FS;
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..' && name !== keep) FS.unlink(`${folder}/${name}`);
  }
}

// A gzip member begins with the bytes 1F 8B, whatever the file is called.
async function isGzip(file) {
  const start = new Uint8Array(await file.slice(0, 2).arrayBuffer());
  return start.length === 2 && start[0] === 0x1f && start[1] === 0x8b;
}

// The file unpacked by the browser's own DecompressionStream, as a Blob that the browser holds;
// null where the stream refuses it: damaged data, or a second member after the first, as
// `cat a.gz b.gz` makes, which the stream takes for bytes after the end.
// Data that unpacks to more than `largest` bytes, as a small file made to unpack without end
// does, is stopped there: the page could not hold it.
async function unpacked(file, largest, name = file.name) {
  let read = 0;
  let made = 0;
  const counted = new TransformStream({
    transform(chunk, stream) {
      read += chunk.length;
      progress('Reading the dictionary', read / file.size);
      stream.enqueue(chunk);
    },
  });
  const bounded = new TransformStream({
    transform(chunk, stream) {
      made += chunk.length;
      if (made > largest) {
        throw new RangeError(`${name} unpacks to more than ${largest.toLocaleString('en')} ` +
          'bytes, more than the page takes. Use the console programs dictsift-check and dictsift ' +
          'instead, which unpack it themselves.');
      }
      stream.enqueue(chunk);
    },
  });
  try {
    const stream = file.stream().pipeThrough(counted).pipeThrough(new DecompressionStream('gzip'))
      .pipeThrough(bounded);
    return await new Response(stream).blob();
  } catch (error) {
    if (error instanceof RangeError) throw error;
    return null;
  }
}

// The unpacked dictionary's name: the file's own without its .gz.
const unpackedName = (name) => name.replace(/\.gz$/i, '') || name;

// The bytes of config.dat for these words, the pattern in EUC-JP, converted by the module's own
// tables; a pattern that EUC-JP cannot hold goes as it was typed, in UTF-8, for the check to tell.
function settingsBytes(words, pattern) {
  const parts = [new TextEncoder().encode(words.join(' '))];
  if (pattern !== null) {
    const converted = call('euc-jp', [pattern]);
    parts.push(new Uint8Array([0x20]),
               converted.status === 0 ? converted.bytes : new TextEncoder().encode(pattern));
  }
  parts.push(new Uint8Array([0x0a]));
  const bytes = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
  parts.reduce((at, part) => { bytes.set(part, at); return at + part.length; }, 0);
  return bytes;
}

// WORKERFS reads each read's bytes with a FileReaderSync of their own, whose cost is its call more
// than its bytes: the programs read in blocks of 64 KiB, and the reads go through one piece of
// the file of 1 MiB, read ahead, in its place.
const readAhead = 2 ** 20;
function readInPieces(FS) {
  const stream = FS.filesystems.WORKERFS.stream_ops;
  if (stream.readsAhead) return;
  let piece = { contents: null, start: 0, bytes: new Uint8Array(0) };
  stream.read = (opened, buffer, offset, length, position) => {
    const { contents, size } = opened.node;
    if (position >= size) return 0;
    const end = Math.min(position + length, size);
    if (piece.contents !== contents || position < piece.start || end > piece.start + piece.bytes.length) {
      const last = Math.min(size, position + Math.max(length, readAhead));
      piece = { contents, start: position,
                bytes: new Uint8Array(new FileReaderSync().readAsArrayBuffer(contents.slice(position, last))) };
    }
    buffer.set(piece.bytes.subarray(position - piece.start, end - piece.start), offset);
    return end - position;
  };
  stream.readsAhead = true;
}

// The dictionary in the folder: `name`, a link to the file or Blob read in place, where the
// programs read it as a file of its own.
function mount(name, data) {
  const FS = program.FS;
  readInPieces(FS);
  if (FS.readdir(mounted).length > 2) FS.unmount(mounted);
  FS.mount(FS.filesystems.WORKERFS, { blobs: [{ name, data }] }, mounted);
  FS.symlink(`${mounted}/${name}`, `${folder}/${name}`);
}

function readFile(name) {
  const FS = program.FS;
  return FS.analyzePath(name).exists ? FS.readFile(name) : null;
}

let dictionaryHeld = null;  // the choice of a file, and the name of its link, that the folder holds
let chosenData = null;      // for that choice: the file or its unpacked Blob, and what was unpacked

// The dictionary of this choice of a file: the file itself, or where it begins as gzip, the Blob
// unpacked from it, under the file's name without .gz. A gzip that the browser cannot unpack is
// the file as it is, for the check to tell.
async function dictionaryOf(file, choice, largest) {
  if (chosenData && chosenData.choice === choice) return chosenData;
  chosenData = null;
  let blob = (await isGzip(file)) ? await unpacked(file, largest) : null;
  // A gzip inside the gzip, as gzip run twice makes, is unpacked too, as --fix does in two rounds.
  for (let inner = 0; blob && inner < 3 && (await isGzip(blob)); inner++) {
    const within = await unpacked(blob, largest, file.name);
    if (!within) break;
    blob = within;
  }
  chosenData = { choice, data: blob || file, name: blob ? unpackedName(file.name) : file.name, packed: !!blob };
  return chosenData;
}

// Makes the list that `rule` keeps, in the order of `key`; `pattern` is the text to look for,
// null for a rule that takes none; `tagged` asks for the tagged entries the rule misses in the
// deck too, and `common` for the common words alone.
async function makeList({ file, choice, largest, rule, key, pattern, tagged, common }) {
  progress('Loading the program', 0);
  await loaded();
  // The list takes the name that dictsift-check gives it; its cards are named after it.
  const outputName = call('list-name', [rule]).text;
  const stem = outputName.replace(/\.euc$/, '');
  const cards = `${stem}.tsv`;
  progress('Reading the dictionary', 0);
  const chosen = await dictionaryOf(file, choice, largest);
  const dictionaryName = folderName(chosen.name, [outputName, cards]);
  const words = [dictionaryName, outputName, key, rule];
  // The same choice of a file, made again: its link is already in the folder.
  const held = `${choice}\n${dictionaryName}`;
  clearFolder(held === dictionaryHeld ? dictionaryName : null);
  if (held !== dictionaryHeld) {
    dictionaryHeld = null;
    mount(dictionaryName, chosen.data);
    dictionaryHeld = held;
  }
  program.FS.writeFile('config.dat', settingsBytes(words, pattern));

  progress('Checking the settings and mending what needs it', 0);
  const check = call('dictsift-check', ['--fix']);
  const result = { kind: 'done', check, names: { output: outputName, cards }, tagged, pattern };
  if (chosen.packed) {
    result.unpacked = call('unpacked', [file.name, dictionaryName, String(file.size),
                                        String(chosen.data.size)]).text;
  }
  // A pattern beyond ASCII: where the dictionary holds it, which the check says whatever its
  // status (a gloss in English holds no Japanese word, and nothing is kept).
  if (pattern !== null && /[^\x00-\x7f]/.test(pattern) && check.status !== 2) {
    result.reach = call('reach', []).text;
  }
  if (check.status !== 0) return result;
  // What --fix wrote, then the whole answer for the folder as it left it: the files, the
  // report to come, and what the rule keeps and misses against the tags of the glosses.
  check.text += `\n${call('dictsift-check', []).text}`;

  progress('Making the list', 0);
  result.run = call('dictsift', []).status;
  if (result.run !== 0) return result;
  result.output = readFile(outputName);
  result.report = readFile('report.euc');

  // One deck: the list, then, for a rule that the tags tell too, the tagged entries it misses.
  progress('Making the flash cards', 0);
  const deck = ['--show', ...(tagged ? ['--missed'] : []), '--cards', ...(common ? ['--common'] : [])];
  const dealt = call('dictsift-check', deck, cards);
  // A deck the check did not deal is not offered; what it said instead is shown.
  if (dealt.status === 0) result.cards = readFile(cards);
  else result.deckSaid = dealt.text;
  // The page holds their bytes now; --why needs only the dictionary and config.dat.
  for (const name of [outputName, cards]) program.FS.unlink(name);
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
    const transfer = ['output', 'report', 'cards']
      .map((name) => answer[name]).filter((bytes) => bytes).map((bytes) => bytes.buffer);
    postMessage(answer, transfer);
  } catch (error) {
    // What the module cannot survive: memory that could not grow, in the program or in the
    // files it holds. The page starts a new worker for the next task.
    postMessage({ kind: 'failed', task: task.kind, message: String(error && error.message || error) });
  }
};
