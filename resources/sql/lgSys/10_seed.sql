-- The rows a new installation starts with.

-- The shipped operator. Its initial password is a build setting (empty by default), written
-- here as its salted hash, the record the login checks.
INSERT INTO urGL (bh, mc, xh, mm, IsAdmin, qx) VALUES ('1', '管理员', 1, '@ADMIN_INITIAL_PWD@', 1, '');

-- Common summary phrases with the search codes of their first 6 characters.
INSERT INTO zyGL (mc, py, wb) VALUES
    ('提取现金', 'tqxj', 'rbgq'),
    ('现金存入银行', 'xjcryx', 'gqdtqt'),
    ('报销差旅费', 'bxclf', 'rquyx'),
    ('预借差旅费', 'yjclf', 'cwuyx'),
    ('报销办公费', 'bxbgf', 'rqlwx'),
    ('购买办公用品', 'gmbgyp', 'mnlwek'),
    ('支付水电费', 'zfsdf', 'fwijx'),
    ('支付货款', 'zfhk', 'fwwf'),
    ('收到货款', 'sdhk', 'ngwf'),
    ('支付往来款', 'zfwlk', 'fwtgf'),
    ('收到往来款', 'sdwlk', 'ngtgf'),
    ('销售商品', 'xssp', 'qwuk'),
    ('材料入库', 'clrk', 'soty'),
    ('计提工资', 'jtgz', 'yrau'),
    ('发放工资', 'ffgz', 'nyau'),
    ('缴纳社会保险', 'jnshbx', 'xxpwwb'),
    ('缴纳住房公积金', 'jnzfgj', 'xxwywt'),
    ('缴纳税金', 'jnsj', 'xxtq'),
    ('支付利息', 'zflx', 'fwtt'),
    ('银行手续费', 'yxsxf', 'qtrxx'),
    ('计提折旧', 'jtzj', 'yrrh'),
    ('结转成本', 'jzcb', 'xlds'),
    ('结转损益', 'jzsy', 'xlru'),
    ('结转本年利润', 'jzbnlr', 'xlsrti');

-- Bill types of journal lines.
INSERT INTO billGL (mc) VALUES
    ('现金支票'), ('转账支票'), ('电汇'), ('信汇'), ('银行汇票'), ('商业汇票'),
    ('银行本票'), ('委托收款'), ('托收承付'), ('网上银行'), ('其他');

-- Currencies; their month-end rates are entered by the operator (0 means not entered).
INSERT INTO wbGL2 (mc) VALUES ('美元'), ('欧元'), ('日元'), ('港币'), ('英镑');
