// Bundles the npm libraries into the core files the JavaScript runtime loads.
// usage: node build.mjs <output folder>
import { build } from 'esbuild';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node build.mjs <output folder>');
  process.exit(2);
}

const bundles = [
  { entry: 'cheerio.js', file: 'cheerio.js', minify: false },
  { entry: 'CryptoJS.js', file: 'CryptoJS.min.js', minify: true },
  { entry: 'JSEncrypt.js', file: 'JSEncrypt.min.js', minify: true },
  { entry: 'node-html-parser.js', file: 'node-html-parser.js', minify: false },
];

for (const b of bundles) {
  await build({
    entryPoints: [path.join(here, 'entries', b.entry)],
    outfile: path.join(out, b.file),
    bundle: true,
    format: 'iife',
    platform: 'browser',
    target: 'es2019',
    minify: b.minify,
    legalComments: 'inline',
    logLevel: 'warning',
    define: { 'process.env.NODE_ENV': '"production"', global: 'globalThis' },
  });
}
