var bench = {
  ping: function (args) { return JSON.stringify({ data: args.page, error: "null" }); }
};
