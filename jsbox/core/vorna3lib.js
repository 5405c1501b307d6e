// Small helpers shared by adapters: query strings, address joining, request shortcuts.
(function (g) {
  'use strict';
  function query(params) {
    var parts = [];
    for (var k in params) {
      if (!Object.prototype.hasOwnProperty.call(params, k)) continue;
      var v = params[k];
      if (v === undefined || v === null) continue;
      parts.push(encodeURIComponent(k) + '=' + encodeURIComponent(String(v)));
    }
    return parts.join('&');
  }
  function joinUrl(base, path) {
    if (!path) return base || '';
    if (/^[a-z][a-z0-9+.-]*:\/\//i.test(path)) return path;
    var b = String(base || '');
    if (path.charAt(0) === '/') {
      var m = b.match(/^([a-z][a-z0-9+.-]*:\/\/[^/]+)/i);
      return (m ? m[1] : b.replace(/\/+$/, '')) + path;
    }
    return b.replace(/\/+$/, '') + '/' + path;
  }
  function get(url, headers) {
    return g.VORNAUtils.req(url, { method: 'GET', headers: headers || {} });
  }
  function post(url, data, headers) {
    return g.VORNAUtils.req(url, { method: 'POST', headers: headers || {}, data: data });
  }
  g.VORNA3 = { query: query, joinUrl: joinUrl, get: get, post: post };
})(globalThis);
