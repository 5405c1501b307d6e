import * as HTMLParser from 'node-html-parser';
globalThis.HTMLParser = HTMLParser;
globalThis.parseHTML = HTMLParser.parse;
