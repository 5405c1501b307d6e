// Answer helpers for adapters: every adapter function answers a JSON text of
// { data, error }, where error is the text "null" on success.
(function (g) {
  'use strict';
  function answer(data, error, extra) {
    var out = { data: data === undefined ? null : data, error: error === undefined || error === null ? 'null' : String(error) };
    if (extra) for (var k in extra) if (Object.prototype.hasOwnProperty.call(extra, k)) out[k] = extra[k];
    return JSON.stringify(out);
  }
  g.VORNACode = {
    success: function (data, extra) { return answer(data, 'null', extra); },
    failure: function (error) { return answer('', error === undefined || error === null || error === '' ? 'error' : error); },
    // Runs an async adapter body and turns a thrown error into a failure answer.
    run: function (body) {
      return Promise.resolve()
        .then(body)
        .then(function (v) { return typeof v === 'string' ? v : answer(v, 'null'); })
        .catch(function (e) { return answer('', e && e.message ? e.message : String(e)); });
    },
  };
})(globalThis);
