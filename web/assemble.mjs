// Writes the page as one file: the HTML with its style, its script and its worker (the module's
// glue, the WebAssembly inline in it, then the worker's own code) in place, and a
// Content-Security-Policy that lets the page run only those and forbids every request.
// Usage: node assemble.mjs PAGE.html STYLE.css SCRIPT.js WORKER.js MODULE.js OUT.html
import fs from 'node:fs';
import crypto from 'node:crypto';

const [page, style, script, worker, module, out] = process.argv.slice(2);
// Line ends as the browser reads them: it hashes a script's text with each CR LF made LF.
const read = (name) => fs.readFileSync(name, 'utf8').replace(/\r\n?/g, '\n');
const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const parts = {
  '@STYLE@': read(style),
  '@SCRIPT@': read(script),
  '@WORKER@': `${read(module)}\n${read(worker)}`,
};
for (const [name, text] of Object.entries(parts)) {
  // Inside a script or style element these would end it, or change how it is read, early.
  if (/<\/(script|style)|<!--/i.test(text)) throw new Error(`${name} holds a text that ends its element`);
}
const policy = [
  "default-src 'none'",
  `script-src ${hash(parts['@SCRIPT@'])} 'wasm-unsafe-eval'`,
  `style-src ${hash(parts['@STYLE@'])}`,
  'worker-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
let html = read(page);
for (const [name, text] of Object.entries({ ...parts, '@POLICY@': policy })) {
  if (html.split(name).length !== 2) throw new Error(`${page} must hold ${name} once`);
  html = html.split(name).join(text);
}
fs.writeFileSync(out, html);
