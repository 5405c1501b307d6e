// Browser globals the bundled libraries expect, and the VORNAUtils bridge to the host.
// The host installs `sendMessage(channel, jsonText)` before this file runs; it answers a
// promise of the host handler's answer.
(function (g) {
  'use strict';
  if (typeof g.window === 'undefined') g.window = g;
  if (typeof g.self === 'undefined') g.self = g;
  if (typeof g.global === 'undefined') g.global = g;
  if (typeof g.navigator === 'undefined') {
    g.navigator = {
      appName: 'Netscape',
      userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)',
      language: 'zh-CN',
      languages: ['zh-CN', 'zh'],
      platform: 'Linux x86_64',
    };
  }

  var B64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  if (typeof g.btoa === 'undefined') {
    g.btoa = function (input) {
      var str = String(input);
      var out = '';
      for (var i = 0; i < str.length; i += 3) {
        var a = str.charCodeAt(i), b = str.charCodeAt(i + 1), c = str.charCodeAt(i + 2);
        if (a > 255 || b > 255 || c > 255)
          throw new Error("btoa: the string contains characters outside of the Latin1 range");
        var n = (a << 16) | ((b || 0) << 8) | (c || 0);
        out += B64.charAt((n >> 18) & 63) + B64.charAt((n >> 12) & 63) +
          (i + 1 < str.length ? B64.charAt((n >> 6) & 63) : '=') +
          (i + 2 < str.length ? B64.charAt(n & 63) : '=');
      }
      return out;
    };
  }
  if (typeof g.atob === 'undefined') {
    g.atob = function (input) {
      var str = String(input).replace(/[\t\n\f\r ]+/g, '');
      if (str.length % 4 === 0) str = str.replace(/==?$/, '');
      if (str.length % 4 === 1 || /[^+/0-9A-Za-z]/.test(str))
        throw new Error('atob: the string is not correctly encoded');
      var out = '', bits = 0, acc = 0;
      for (var i = 0; i < str.length; i++) {
        acc = (acc << 6) | B64.indexOf(str.charAt(i));
        bits += 6;
        if (bits >= 8) {
          bits -= 8;
          out += String.fromCharCode((acc >> bits) & 255);
        }
      }
      return out;
    };
  }

  // The engine has no timers. Callbacks run as soon as the current job ends; the delay
  // only keeps their order (shorter delays first among those queued together).
  if (typeof g.setTimeout === 'undefined') {
    var nextId = 1;
    var live = {};
    g.setTimeout = function (fn, delay) {
      var id = nextId++;
      var args = Array.prototype.slice.call(arguments, 2);
      live[id] = true;
      var wait = Math.max(0, Number(delay) || 0);
      var hops = Math.min(100, Math.floor(wait / 10));
      var p = Promise.resolve();
      for (var i = 0; i < hops; i++) p = p.then(function () {});
      p.then(function () {
        if (!live[id]) return;
        delete live[id];
        if (typeof fn === 'function') fn.apply(g, args);
      });
      return id;
    };
    g.clearTimeout = function (id) { delete live[id]; };
    g.setImmediate = function (fn) { return g.setTimeout(fn, 0); };
    g.clearImmediate = g.clearTimeout;
  }

  function toText(v) {
    if (typeof v === 'string') return v;
    if (v instanceof Error) return String(v);
    try {
      var s = JSON.stringify(v);
      return s === undefined ? String(v) : s;
    } catch (e) {
      return String(v);
    }
  }

  var host = g.sendMessage;
  var VORNAUtils = {
    // HTTP request made by the host: options { method, headers, data }.
    // Answers { data, error, headers, code }; error is "null" on success.
    req: function (url, options) {
      var message = { url: String(url) };
      if (options !== undefined && options !== null) message.options = options;
      return host('req', JSON.stringify(message));
    },
    debugLog: function () {
      var parts = [];
      for (var i = 0; i < arguments.length; i++) parts.push(toText(arguments[i]));
      return host('debugLog', JSON.stringify(parts));
    },
  };
  g.VORNAUtils = VORNAUtils;

  var consoleLog = function () { VORNAUtils.debugLog.apply(null, arguments); };
  g.console = g.console || {};
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (k) { g.console[k] = consoleLog; });
})(globalThis);
