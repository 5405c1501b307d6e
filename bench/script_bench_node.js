// The same adapter and call text, evaluated by node in one process.
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const calls = Number(process.argv[2] || 1000);
vm.runInThisContext(fs.readFileSync(path.join(__dirname, 'script_bench_adapter.js'), 'utf8'));
const text = (i) => '            bench.ping({"url":"","page":' + i + ',"searchWord":""});\n            ';

for (let i = 0; i < 200; i++) JSON.parse(vm.runInThisContext(text(i)));
const times = [];
const start = process.hrtime.bigint();
for (let i = 0; i < calls; i++) {
  const t0 = process.hrtime.bigint();
  const answer = JSON.parse(vm.runInThisContext(text(i)));
  if (answer.data !== i) throw new Error('wrong answer');
  times.push(Number(process.hrtime.bigint() - t0) / 1000);
}
const total = Number(process.hrtime.bigint() - start) / 1e6;
times.sort((a, b) => a - b);
console.log(JSON.stringify({ medianUs: times[Math.floor(times.length / 2)], totalMs: total }));
