// cheerio for adapters: the global `cheerio` with load() and friends
import * as cheerio from 'cheerio';
globalThis.cheerio = cheerio;
